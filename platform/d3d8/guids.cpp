/*
 * Defines the storage of IID_IUnknown, the identifier QueryUnknown answers.
 */
#include "platform/d3d8/d3d8.h"

const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
