#include "platform/card_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <memory>
#include <optional>

namespace {

// The pictures of one run: where they come from, the density wanted, and each
// picture once it has been decoded. Decoding waits for a card's first drawing,
// so that start-up does not pay for 52 pictures nobody has asked to see yet.
struct TCardPictures {
    QString folder;
    int scale = 1;
    std::array<std::optional<QPixmap>, 52> pictures;
};

// Made on loading: a pixmap may only exist while the application object does.
std::unique_ptr<TCardPictures> cardPictures;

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
    auto pictures = std::make_unique<TCardPictures>();
    pictures->folder = folder;
    pictures->scale = PictureScale();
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
    std::optional<QPixmap>& picture =
        cardPictures->pictures[static_cast<std::size_t>(card.number - 1)];
    if (!picture)
        picture = LoadPicture(cardPictures->folder, card.number, cardPictures->scale);
    if (picture->isNull())
        return false;
    painter->drawPixmap(QRect(x, y, kCardWidth, kCardHeight), *picture);
    return true;
}
