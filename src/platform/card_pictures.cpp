#include "platform/card_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <memory>

namespace {

// Made on loading: a pixmap may only exist while the application object does.
std::unique_ptr<std::array<QPixmap, 52>> cardPictures;

// The densest picture variant worth loading for the screens we have.
int PictureScale() {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    if (ratio > 2.0)
        return 3;
    if (ratio > 1.0)
        return 2;
    return 1;
}

QPixmap LoadPicture(const QString& folder, int number, int scale) {
    // Fall back to a less dense variant rather than show nothing.
    for (int s = scale; s >= 1; --s) {
        const QString suffix = s == 1 ? QString() : QStringLiteral("@%1x").arg(s);
        QPixmap picture(QStringLiteral("%1/%2%3.png").arg(folder).arg(number).arg(suffix));
        if (picture.isNull())
            continue;
        picture.setDevicePixelRatio(static_cast<qreal>(picture.width()) / kCardWidth);
        return picture;
    }
    return {};
}

}  // namespace

void LoadCardPictures(const QString& folder) {
    const int scale = PictureScale();
    auto pictures = std::make_unique<std::array<QPixmap, 52>>();
    for (int i = 0; i < 52; ++i)
        (*pictures)[i] = LoadPicture(folder, i + 1, scale);
    cardPictures = std::move(pictures);
}

void FreeCardPictures() {
    cardPictures.reset();
}

bool DrawCard(const TCard& card, QPainter* painter, int x, int y) {
    if (painter == nullptr)
        return false;
    if (!IsPlayingCard(card.number) || !cardPictures)
        return false;
    const QPixmap& picture = (*cardPictures)[static_cast<std::size_t>(card.number - 1)];
    if (picture.isNull())
        return false;
    painter->drawPixmap(QRect(x, y, kCardWidth, kCardHeight), picture);
    return true;
}
