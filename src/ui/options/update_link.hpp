#pragma once

#include <string>

#include <QString>

namespace gw {

// The rich text of an update link label: `text` (a language text, shown as plain text whatever it
// holds) linking to the download page.
QString update_link_html(const std::string& text);

// A language text for a rich-text label, shown as plain text.
QString escaped_label_text(const std::string& text);

// Whether a clicked link is the download page; an update link label opens nothing else.
bool is_download_link(const QString& link);

} // namespace gw
