// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/painted_icon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <utility>

namespace {

class PaintedIconEngine : public QIconEngine {
  public:
    PaintedIconEngine(GridPainter paint, double grid, QList<QSize> sizes)
        : paint_(std::move(paint)), grid_(grid), sizes_(std::move(sizes)) {}

    QIconEngine* clone() const override { return new PaintedIconEngine(paint_, grid_, sizes_); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Square, and no larger than asked.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : qreal(1);
        const QSize logical = actualSize(rect.size(), mode, state);
        QPixmap picture = pixmap((QSizeF(logical) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        // Centred in the rectangle, as Qt's own icons are.
        painter->drawPixmap(QPoint(rect.x() + (rect.width() - logical.width()) / 2,
                                   rect.y() + (rect.height() - logical.height()) / 2),
                            picture);
    }

    // `size` is in device pixels: Qt asks for the size times the screen's
    // density, and sets the density on what it gets.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize pixels = actualSize(size, mode, state);
        if (pixels.isEmpty())
            return {};
        const Key key{pixels.width(), static_cast<int>(mode)};
        if (const auto found = cache_.constFind(key); found != cache_.constEnd())
            return *found;
        QPixmap picture(pixels);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(pixels.width() / grid_, pixels.height() / grid_);
            paint_(painter);
        }
        // Disabled and selected looks come from the style, like those of icons read from files.
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        cache_.insert(key, picture);
        return picture;
    }

  private:
    using Key = std::pair<int, int>;  // side in device pixels, mode

    GridPainter paint_;
    double grid_;
    QList<QSize> sizes_;
    QHash<Key, QPixmap> cache_;
};

}  // namespace

QIcon PaintedIcon(GridPainter paint, double grid, QList<QSize> sizes) {
    return QIcon(new PaintedIconEngine(std::move(paint), grid, std::move(sizes)));
}
