// The window classes of the widget library. The names are ANSI; 0xA9 is the
// copyright sign of the ANSI code page.
#pragma once

#define TQ2CTL_CLASS_ROTATIF "C_TQ2CTL_Rotatif_00\xA9" "TQuarn"
#define TQ2CTL_CLASS_I2P     "C_TQ2CTL_I2p_00\xA9" "TQuarn"
#define TQ2CTL_CLASS_FREE    "C_TQ2CTL_Free_00\xA9" "TQuarn"
#define TQ2CTL_CLASS_SLIDE   "C_TQ2CTL_Slide_00\xA9" "TQuarn"
#define TQ2CTL_CLASS_3DLIST  "C_TQ2CTL_3DList_00\xA9" "TQuarn"
#define TQ2CTL_CLASS_VGRID   "C_TQ2CTL_Vgrid_00\xA9" "TQuarn"
#define TQ2CTL_CLASS_2DLIST  "C_TQ2CTL_2DList_00\xA9" "TQuarn"
