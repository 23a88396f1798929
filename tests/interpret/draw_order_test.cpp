// SPDX-License-Identifier: GPL-3.0-or-later
// A fortune is replayed from a seed only while every random draw comes in the
// same order. These tests pin that order against a model written out plainly.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/layout.h"
#include "core/random.h"
#include "interpret/interpreter.h"

namespace {

// Fill, 1000 exchanges, the querent taken out, then past, far_future,
// near_past, near_future and fortune dealt column by column.
struct ModelDeal {
    std::vector<Card> deck;
    Card querent;
    std::vector<Card> positions[kPositionCount];  // in text order, row by row
};

// Deals with the same draws the real Layout must make. Adding, dropping or reordering one call of
// random.Next() here changes every card that follows it.
ModelDeal DealLikeTheModel(unsigned seed, int32_t querentNumber) {
    Random random(seed);
    ModelDeal model;
    std::vector<Card>& deck = model.deck;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank : {1, 6, 7, 8, 9, 10, 11, 12, 13}) {
            // Four suits of nine ranks give 36 cards, numbered suit * 13 + rank: suit 2 with rank
            // 12 is 38. Each card costs one draw, and an odd one puts it upright.
            deck.push_back({suit * 13 + rank, random.Next() % 2 == 1});
        }
    }
    for (int k = 0; k < 1000; ++k) {
        int i = 0, j = 0;
        // Equal indexes are both drawn again, so an exchange may use four draws or more; redrawing
        // only one would shift the rest of the sequence.
        do {
            i = random.Next() % 36;
            j = random.Next() % 36;
        } while (i == j);
        std::swap(deck[i], deck[j]);
    }
    // Taking the querent out uses no draw and leaves 35 cards.
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (deck[i].number == querentNumber) {
            model.querent = deck[i];
            deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    const int shapes[kPositionCount][2] = {{3, 1}, {3, 2}, {3, 1}, {3, 2}, {5, 1}};
    for (int k : {0, 2, 1, 3, 4}) {
        const int cols = shapes[k][0], rows = shapes[k][1];
        model.positions[k].resize(static_cast<std::size_t>(cols * rows));
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
                // The deck shrinks with each card dealt, so the divisor falls from 35 for the
                // first to 13 for the last of the 23. Cards are dealt down the columns but stored
                // by rows: in a 3 x 2 position the second card, column 0 and row 1, goes to index
                // 3.
                const auto at = static_cast<std::size_t>(random.Next()) % deck.size();
                model.positions[k][static_cast<std::size_t>(r * cols + c)] = deck[at];
                deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
    }
    return model;
}

TEST(DrawOrder, DealingFollowsTheFixedOrder) {
    for (unsigned seed : {1u, 2u, 77u, 4096u}) {
        for (int32_t querent : {39, 12, 1}) {
            const ModelDeal model = DealLikeTheModel(seed, querent);
            Random random(seed);
            const Layout layout(Card{querent, true}, random);
            EXPECT_EQ(layout.querent, model.querent) << seed;
            EXPECT_EQ(std::vector<Card>(layout.deck), model.deck) << seed;
            for (const PositionInfo& info : kPositions)
                EXPECT_EQ(layout.Grid(info.position).cards, model.positions[info.position])
                    << seed << " " << info.position;
        }
    }
}

TEST(DrawOrder, TextsDrawPositionByPositionAndColumnByColumn) {
    std::istringstream namesFile(
        "t=T\nb=B\nc=C\np=P\n:0\n1=1\n6=6\n7=7\n8=8\n9=9\n10=10\nj=J\nq=Q\nk=K\n");
    const CardNames names(namesFile);
    std::istringstream valuesFile("?/=$O0\n");  // every other place is a candidate of its own
    const CardValues values(valuesFile);

    for (unsigned seed : {3u, 19u, 250u}) {
        Random dealing(seed);
        Layout layout(Card{39, true}, dealing);
        // The texts get a generator of their own, so the draws spent on dealing do not shift them,
        // and the model below starts from the same seed.
        Random random(seed + 1000);
        Interpreter(values, names, random).UpdateTexts(layout);

        Random model(seed + 1000);
        std::string expected[kPositionCount];
        // Texts are built in another order than the positions are dealt in: 2, 3, 0, 1, 4 here
        // against 0, 2, 1, 3, 4 there.
        for (int k : {2, 3, 0, 1, 4}) {
            const CardGrid& rect = layout.Grid(Position(k));
            for (int c = 0; c < rect.cols; ++c) {
                for (int r = 0; r < rect.rows; ++r) {
                    // The draw picks by index, so the candidates must be listed column by column
                    // as well.
                    std::vector<const Card*> others;
                    for (int cb = 0; cb < rect.cols; ++cb) {
                        for (int rb = 0; rb < rect.rows; ++rb) {
                            if (cb != c || rb != r)
                                others.push_back(rect.At(cb, rb));
                        }
                    }
                    // One draw for each card, taken among the other places of its position: 2 in a
                    // 3 x 1 position, 5 in a 3 x 2 and 4 in the 5 x 1.
                    const Card* other =
                        others[static_cast<std::size_t>(model.Next()) % others.size()];
                    expected[k] += names.DisplayName(*other, 0) + " (" +
                                   names.DisplayName(*rect.At(c, r), 0) + "). ";
                }
            }
        }
        for (int k = 0; k < kPositionCount; ++k) {
            EXPECT_EQ(layout.interpret.text[k], expected[k]) << seed << " " << k;
        }
    }
}

}  // namespace
