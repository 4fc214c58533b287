// What a real record holds: for each field of ChannelParams, the closed range
// of values the panels' controls and the factory bank can produce. The
// coefficient update takes every field as the nearest value inside its range,
// so a damaged or hostile record (a chunk, a bank file, a paste) never plays
// louder than a record a user could have made. The record itself keeps its
// bytes.
//
// Where each range comes from (tests/logic/field_ranges_test.cpp derives
// every one of them again from the panels' tables in editor/logic/ and from
// the factory bank, and fails when one of them moves):
// - a field a panel edits: its control's own range, joined with what the
//   factory presets hold in it (always inside the panel's range today). The
//   ACI's delay knobs 0 to 1 s and coefficient knobs -0.99 to 0.99; the PGi's
//   pre-delay knobs 0 to 1 s and level knobs up to 1.9952623 (+6 dB) of
//   either sign, taken as one range through 0 (the knobs stop at -512 dB,
//   and a silent level is never louder); the CPi pads' six modes, colorDelay
//   1 to 1000 samples and colorCoef -0.98 to 0.98;
// - a field no panel shows: the smallest and largest value the 73 factory
//   presets hold in it (both channels, every element of an array field, after
//   the factory adjustments), widened in two ways that can never make a
//   record louder: a gain or weight whose span stops short of 0 takes in 0
//   (the part switched off, as the reverb's own reference settings use it),
//   and a delay no panel shows spans the delay knobs' 0 to 1 s (its line,
//   half a second long, holds what it can of that; a delay moves echoes, it
//   does not make a loop louder).
// Any thread (constants).
#pragma once
#include "engine/param_index.h"

struct FieldRange {
    float low, high;
};

// The range of field `index` (0..68). The spare fields are never read; they
// report the whole float range, and so does an index outside 0..68.
FieldRange ProducibleRange(int index);

// A finite x held to the range: below it gives low, above it high, inside it
// x itself, bit for bit (-0.0 included), decided on the bits, so in every
// floating-point mode. Not a number comes back unchanged.
float HeldToRange(float x, FieldRange range);
