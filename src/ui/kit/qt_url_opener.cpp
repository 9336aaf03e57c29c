/*
 * Hands a URL to the desktop's default handler through QDesktopServices.
 */
#include "ui/kit/qt_url_opener.hpp"

#include <QDesktopServices>
#include <QUrl>

namespace gw {

void QtUrlOpener::open(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace gw
