#pragma once

class OutputFile;
struct VectorBarcode;

// Writes the barcode as an SVG document in one block: its width and height in millimetres,
// a view box in pixels, a <title> with the code, and one <rect> filled with the bar colour
// for each bar rectangle. The page outside the bars is left transparent.
void WriteSvg(OutputFile& file, const VectorBarcode& barcode);
