/*
 * Fills a TimeContext with its starting values, clearing the block first so that fields not set by
 * name are zero.
 */
#include "widgets/time_context.h"
#include <cstring>

void TimeContextDefaults(TimeContext* context) {
    std::memset(context, 0, sizeof *context);
    context->notes[0] = 2;  // a quarter note
    for (int i = 1; i < 5; ++i) context->notes[i] = 0xFFFF;
    context->replace = 1;
    context->tempo = 120.0f;
    context->focus = 10;
    context->rate = 44100;
    context->tics = 96;
    context->numerator = 4;
    context->denominator = 4;
    context->fps = 25.0f;
}
