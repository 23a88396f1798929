// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sizes the table was designed at, in pixels at scale 1. The layout window
// scales them with the window, the printed document maps them onto a page, and
// every card picture is drawn on the card's grid, so none of them can drift
// apart from the others.

// One card.
inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;

// The layout window that holds the table, its frame and the bar of the three
// times included.
inline constexpr int kTableWidth = 667;
inline constexpr int kTableHeight = 428;
