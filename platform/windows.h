// Everything of Windows the system calls: types, windowing, GDI and kernel.
#pragma once

#include "platform/win32/win32_types.h"
#include "platform/window/window_api.h"
#include "platform/gdi/gdi_api.h"
#include "platform/kernel/kernel_api.h"
