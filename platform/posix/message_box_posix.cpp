// No message boxes without the editor: nothing is shown, the answer is Cancel.
#include "platform/message_box.h"

int ShowMessage(void*, const char*, const char*, unsigned) { return kMessageCancel; }
