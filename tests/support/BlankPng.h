#pragma once

#include <string>

// Writes a valid PNG of `width` x `height` black grey pixels to `path`, compressed row by row
// so that neither writing it nor the file takes memory that grows with its pixels: 16000 x
// 16000 are some 250 KB. False when the file cannot be written.
bool WriteBlankPng(const std::string& path, int width, int height);
