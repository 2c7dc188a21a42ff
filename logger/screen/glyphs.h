/*
 * Names the box pieces and arrows as one-byte characters; the boxes join double top and left edges
 * to single right and bottom ones, so two corners are mixed forms.
 */
#pragma once
// Code page 437 characters the screens draw with.

namespace tavrix::glyph {

constexpr char doubleTopLeft = '\xC9';      // ╔
constexpr char doubleHorizontal = '\xCD';   // ═
constexpr char topRightSingle = '\xB8';     // ╕
constexpr char doubleVertical = '\xBA';     // ║
constexpr char singleVertical = '\xB3';     // │
constexpr char bottomLeftDouble = '\xD3';   // ╙
constexpr char singleHorizontal = '\xC4';   // ─
constexpr char singleBottomRight = '\xD9';  // ┘
constexpr char arrowUp = '\x18';            // ↑
constexpr char arrowDown = '\x19';          // ↓

}  // namespace tavrix::glyph
