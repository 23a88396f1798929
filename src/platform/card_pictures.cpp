// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/card_pictures.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <memory>

#include "art/card.h"

namespace {

// A picture is painted for the exact device pixels it covers: a bitmap
// stretched to another size or density would blur the card's lines.
struct PictureKey {
    int number;
    int width;   // device pixels
    int height;  // device pixels
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.number, key.width, key.height);
}

// Zooming through many sizes must not keep every size ever shown: past this
// many pictures the cache starts again (a full table needs 24).
constexpr qsizetype kMaxPictures = 240;

struct CardPictures {
    CardArt art;
    QHash<PictureKey, QPixmap> pictures;
};

// Made on loading: a pixmap may only exist while the application object does.
std::unique_ptr<CardPictures> cardPictures;

}  // namespace

void LoadCardPictures(CardArt art) {
    auto pictures = std::make_unique<CardPictures>();
    pictures->art = art ? std::move(art) : CardArt(cardart::PaintCard);
    cardPictures = std::move(pictures);
}

void FreeCardPictures() {
    cardPictures.reset();
}

bool DrawCard(const Card& card, QPainter* painter, const QRect& target) {
    if (painter == nullptr || painter->device() == nullptr || target.isEmpty())
        return false;
    if (!IsPlayingCard(card.number) || !cardPictures)
        return false;
    // The device pixels the target covers, whole, under the painter's scale.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QTransform& transform = painter->deviceTransform();
    const QRectF device = transform.mapRect(QRectF(target));
    const int width = static_cast<int>(std::lround(device.width()));
    const int height = static_cast<int>(std::lround(device.height()));
    if (width <= 0 || height <= 0)
        return false;
    const PictureKey key{card.number, width, height};
    auto found = cardPictures->pictures.constFind(key);
    if (found == cardPictures->pictures.cend()) {
        if (cardPictures->pictures.size() >= kMaxPictures)
            cardPictures->pictures.clear();
        QPixmap picture(width, height);
        picture.fill(Qt::transparent);
        {
            QPainter art(&picture);
            cardPictures->art(art, QRectF(0, 0, width, height), card.number);
        }
        picture.setDevicePixelRatio(ratio);
        found = cardPictures->pictures.insert(key, picture);
    }
    // The pixmap has exactly the device pixels of the target, so it is copied, not stretched.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(QRectF(target), *found, QRectF(found->rect()));
    painter->restore();
    return true;
}

bool DrawCard(const Card& card, QPainter* painter, int x, int y) {
    return DrawCard(card, painter, QRect(x, y, kCardWidth, kCardHeight));
}
