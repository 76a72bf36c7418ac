// The catalogue of shapes the scenes are made of: each shape's proportions, whether its mirror
// image differs from it, and how it is drawn in its unit box.
#pragma once

#include "scene.h"

namespace tandrel::levels {

struct Pen;

// Proportions (width over height) of a shape with its parameters, whether its mirror image differs from it, and
// the box an object is painted in (antialiasing and outlines included).
double AspectOf(Shape shape, const float (&parameters)[3]);
bool IsAsymmetric(Shape shape);
Box BoundsOf(const Item& item);

// Draws the object in its unit box: the pen's transformation places, sizes and mirrors it.
void DrawShape(const Pen& pen, const Item& item);

}  // namespace tandrel::levels
