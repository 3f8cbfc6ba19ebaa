#pragma once
namespace skid {

// Keys the game and its development shortcuts use.
enum class Key {
    Space, LeftShift, RightShift, PageUp, PageDown, Escape, Return, KeypadEnter, Backspace, Tab,
    F1, F2, F3, F4, F5, F11,
    Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};

} // namespace skid
