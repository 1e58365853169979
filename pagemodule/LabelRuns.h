#pragma once

#include "cli/PageServices.h"

class TextMeasure;
class TextRasterizer;

// Puts the job's codes on its labels, written to the targets' PDF file and/or printed,
// with their lines of text; the exit status. Nothing is written or printed when the job
// cannot be laid out (a LabelError, said).
int MakeLabels(const LabelJob& job, const PageTargets& targets, TextRasterizer& text,
               TextMeasure& measure);
