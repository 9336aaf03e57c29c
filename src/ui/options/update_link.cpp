/*
 * Builds the update label's rich text and recognises its one link; language texts are escaped so
 * that any markup in them shows as plain text.
 */
#include "ui/options/update_link.hpp"

#include "core/options/web_addresses.hpp"

namespace gw {

QString escaped_label_text(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString update_link_html(const std::string& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(QString::fromStdString(download_page_url()).toHtmlEscaped(), escaped_label_text(text));
}

bool is_download_link(const QString& link) {
    return link.toStdString() == download_page_url();
}

} // namespace gw
