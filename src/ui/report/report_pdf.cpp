#include "ui/report/report_pdf.hpp"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "core/common/atomic_file.hpp"

namespace gw::ui {

std::string report_pdf(const std::string& html) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The text document keeps margins of 2 cm itself when it prints, as the browser's page rule does.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // CSS pixels are 1/96 inch in a browser; at the same resolution the page holds the same layout.
        pdf.setResolution(96);
        pdf.setTitle(QStringLiteral("Commissioning report"));
        pdf.setCreator(QStringLiteral("Gatewright"));
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
        // Left unpaginated, print() lays the text out on the writer's pages and numbers them.
        doc.print(&pdf);
    }
    return buffer.data().toStdString();
}

Status write_report_pdf(const std::string& html, const std::filesystem::path& file) {
    return write_file_atomic(file, report_pdf(html));
}

} // namespace gw::ui
