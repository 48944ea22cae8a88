// The drawing services of the own Win32 subset: GDI32's device contexts, bitmaps and drawing, and the two
// drawing calls that Windows keeps in USER32 (FillRect, LoadImageA). Each call is declared as on Windows and does
// what the Windows call of its name does for what the game asks of it (win32_test runs the same cases against
// real Win32); beyond that the subset is smaller: LoadImageA reads BMP files at their own size, TextOutA draws
// one fixed bitmap font, BitBlt knows SRCCOPY, SRCAND and SRCPAINT. Handles are the objects' addresses; an
// object made here lives until its DeleteObject or DeleteDC, as on Windows.
#pragma once

#include "gfx/portti/win32_tyypit.h"

// GDI32
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int leveys, int korkeus);
// Only 32-bit BI_RGB pictures with their rows from the top down (a negative biHeight): their pixels are the
// bitmap's own, 0x00RRGGBB, and stay where *bitit points until the bitmap is deleted. Any other kind gives null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* tiedot, UINT kaytto, void** bitit, HANDLE osio, DWORD siirto);
// Drawing here is never held back, so there is nothing to flush.
BOOL GdiFlush();
HGDIOBJ SelectObject(HDC dc, HGDIOBJ olio);
BOOL DeleteObject(HGDIOBJ olio);
HGDIOBJ GetStockObject(int numero);
int GetObjectA(HANDLE olio, int koko, LPVOID puskuri);
BOOL BitBlt(HDC kohde, int x, int y, int leveys, int korkeus, HDC lahde, int lx, int ly, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF vari);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetTextColor(HDC dc, COLORREF vari);
int SetBkMode(HDC dc, int tila);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR teksti, int pituus);

// USER32's drawing calls
int FillRect(HDC dc, const RECT* alue, HBRUSH sivellin);
HANDLE LoadImageA(HINSTANCE instanssi, LPCSTR nimi, UINT tyyppi, int leveys, int korkeus, UINT liput);
