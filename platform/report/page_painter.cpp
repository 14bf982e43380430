#include "platform/report/page_painter.h"

#include "platform/report/cell_text.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kRuleWidth = 0.2; // millimetres

} // namespace

void PaintPage(QPainter &painter, const Document &document, int index)
{
    const DocumentPage &page = document.pages.at(index);
    const double sx = painter.device()->logicalDpiX() / kMmPerInch;
    const double sy = painter.device()->logicalDpiY() / kMmPerInch;
    const auto device = [&](const QRectF &mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };
    const QString lastPageNo = QString::number(document.PageCount());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int font = -1;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (item.font != font) {
                font = item.font;
                painter.setFont(document.fonts.at(font));
            }
            painter.setPen(item.colour);
            QString text = item.text;
            if (item.lastPageNo)
                text.replace(kLastPageNoField, lastPageNo, Qt::CaseInsensitive);
            painter.drawText(device(item.rect), item.alignment | Qt::TextDontClip, text);
            break;
        }
        case PageItem::Kind::Rule: {
            painter.setPen(QPen(item.colour, kRuleWidth * sx));
            const QRectF r = device(item.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PageItem::Kind::Fill: painter.fillRect(device(item.rect), item.colour); break;
        case PageItem::Kind::Picture: {
            const QRectF box = device(item.rect);
            QSizeF size = QSizeF(document.logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
            QRectF target(box.topLeft(), size);
            if (item.alignment & Qt::AlignRight)
                target.moveRight(box.right());
            else if (item.alignment & Qt::AlignHCenter)
                target.moveLeft(box.left() + (box.width() - size.width()) / 2);
            target.moveTop(box.top() + (box.height() - size.height()) / 2);
            painter.drawImage(target, document.logo);
            break;
        }
        }
    }
    painter.restore();
}

QImage RenderPage(const Document &document, int index, double dpi)
{
    const QSize size(qRound(document.paper.width() * dpi / kMmPerInch),
                     qRound(document.paper.height() * dpi / kMmPerInch));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, document, index);
    return image;
}

} // namespace report
