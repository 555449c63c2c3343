// The one application object. Its constructor asks the start-up question
// before WinMain runs.
#include "demo/example.h"

static Example application;
