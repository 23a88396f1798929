#pragma once

#include <QPointF>
#include <QTransform>

namespace cardart {

// A turn by a fixed angle, given by its cosine and sine; on the screen, where y
// points down, a positive sine turns clockwise, as QPainter::rotate does.
//
// The angles the tool pictures and the program icon turn by are written out
// here instead of being computed: those pictures are painted at every start,
// and QPainter::rotate or std::sin would reach libm's trigonometric tables,
// whose pages cost the start-up about a quarter of a megabyte of memory for a
// handful of numbers.
struct Turn {
    double cosine;
    double sine;
};

inline constexpr Turn kTurn12{0.97814760073380568, 0.20791169081775934};
inline constexpr Turn kTurnBack18{0.95105651629515357, -0.30901699437494742};
inline constexpr Turn kTurn36{0.80901699437494742, 0.58778525229247313};
inline constexpr Turn kTurnBack45{0.70710678118654752, -0.70710678118654752};

// The transform that turns about the origin.
inline QTransform Rotation(Turn turn) {
    return QTransform(turn.cosine, turn.sine, -turn.sine, turn.cosine, 0, 0);
}

// `point` turned about the origin.
inline QPointF Turned(QPointF point, Turn turn) {
    return {point.x() * turn.cosine - point.y() * turn.sine,
            point.x() * turn.sine + point.y() * turn.cosine};
}

}  // namespace cardart
