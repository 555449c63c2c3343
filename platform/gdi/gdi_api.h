// GDI text: fonts, memory device contexts, DIB sections and DrawText
// (over FreeType and fontconfig).
#pragma once

#include "platform/win32/win32_types.h"

HGDIOBJ GetStockObject(int object);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
BOOL DeleteObject(HGDIOBJ object);

// Accepts null or a live context; the new context starts with the system font and the white brush.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Accepts only 32-bit BI_RGB pixels with DIB_RGB_COLORS and no section handle; offset is ignored
// and the pixels start zeroed.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Returns the previous object of the same kind, or null when the context or object is bad or the
// bitmap is already in another context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);

// Returns the text height below the rect's top; with DT_CALCRECT it only measures.
int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
