// The TQ2CTL widget library: everything a client needs in one include.
#pragma once
#include "widgets/class_names.h"
#include "widgets/module.h"
#include "widgets/protocol.h"
#include "widgets/drawing.h"
#include "widgets/numbers.h"
#include "widgets/module_path.h"
#include "widgets/mover.h"
#include "widgets/window_utils.h"
#include "widgets/edit_box.h"
#include "widgets/value_entry.h"
#include "widgets/image_button.h"
#include "widgets/free_control.h"
