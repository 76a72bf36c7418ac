// Small value types shared by the engine and the game: vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace tandrel {

struct Vec2 {
    float X = 0;
    float Y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.X * s, a.Y * s}; }
    // Compares the floats exactly, with no tolerance for rounding.
    friend bool operator==(Vec2 a, Vec2 b) = default;
    [[nodiscard]] float Length() const { return std::sqrt(X * X + Y * Y); }
};

struct Vec3 {
    float X = 0;
    float Y = 0;
    float Z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

// r, g, b, a from 0 to 1, applied as they are.
struct Color {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;
    friend bool operator==(Color a, Color b) = default;
    // Replaces the alpha; it does not multiply the old one.
    [[nodiscard]] Color WithAlpha(float a) const { return {R, G, B, a}; }
};

// Axis-aligned bounds in screen pixels, origin bottom-left.
struct Rect {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;
    [[nodiscard]] float Width() const { return Right - Left; }
    [[nodiscard]] float Height() const { return Top - Bottom; }
    // All four edges count as inside, so two rectangles that touch both contain a point on their
    // shared edge.
    [[nodiscard]] bool Contains(Vec2 p) const { return p.X >= Left && p.X <= Right && p.Y >= Bottom && p.Y <= Top; }
};

// Margins of a stretched rectangle from its parent's edges.
struct Margins {
    // Object::RectSize subtracts these from the parent's size, so positive margins shrink the
    // rectangle and negative ones let it reach past the parent.
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;
    friend bool operator==(Margins a, Margins b) = default;
};

// A 2D affine transform: [A C E; B D F].
struct Affine {
    // The defaults form the identity; E and F hold the translation.
    float A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn anticlockwise with y up: 90 degrees takes (1, 0) to (0, 1).
    static Affine Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(r);
        const float s = std::sin(r);
        return {c, s, -s, c, 0, 0};
    }
    // The right-hand transform is applied first. Translate(10, 0) * Scale(2, 2) takes (1, 0) to
    // (12, 0); the other order gives (22, 0).
    friend Affine operator*(const Affine& m, const Affine& n) {
        return {m.A * n.A + m.C * n.B, m.B * n.A + m.D * n.B,       m.A * n.C + m.C * n.D,
                m.B * n.C + m.D * n.D, m.A * n.E + m.C * n.F + m.E, m.B * n.E + m.D * n.F + m.F};
    }
    [[nodiscard]] Vec2 Apply(Vec2 p) const { return {A * p.X + C * p.Y + E, B * p.X + D * p.Y + F}; }
    // Returns false and leaves `out` untouched when the transform flattens the plane, as a scale
    // of 0 on one axis does. `out` must be a different object, since A is still read after out.A
    // is written.
    [[nodiscard]] bool Invert(Affine& out) const {
        const float det = A * D - B * C;
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out.A = D * inv;
        out.B = -B * inv;
        out.C = -C * inv;
        out.D = A * inv;
        // Uses the inverted A to D, so it has to follow them. A scale of 2 with E = 10 inverts to
        // a scale of 0.5 with E = -5.
        out.E = -(out.A * E + out.C * F);
        out.F = -(out.B * E + out.D * F);
        return true;
    }
};

}  // namespace tandrel
