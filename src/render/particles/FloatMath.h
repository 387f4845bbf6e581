// Single-precision helpers of the particle math: trigonometry computed in double and returned as
// float, and the blend of two packed colours (red in bits 0..7, blue in bits 16..23).
#pragma once

float FloatAcos(float value);
float FloatCos(float value);
float FloatSin(float value);

// Per channel a·t + b·(1 − t), truncated toward zero; t = 1 gives a, t = 0 gives b.
int BlendColour(int a, int b, float t);
