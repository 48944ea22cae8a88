// The window services of the own Win32 subset: USER32's window, messages, painting and keys, KERNEL32's clock.
// Each call is declared as on Windows and does what the Windows call of its name does for what the game asks of
// it (viestit_test runs the same cases against real Win32). The subset has one window at a time; its input,
// picture and clock come from the backend picked at start-up (takaosa.h), and Sleep and GetTickCount are that
// backend's.
#pragma once

#include "gfx/portti/win32_tyypit.h"

// USER32
ATOM RegisterClassExA(const WNDCLASSEXA* luokka);
HWND CreateWindowExA(DWORD exTyyli, LPCSTR luokka, LPCSTR otsikko, DWORD tyyli, int x, int y, int leveys, int korkeus,
                     HWND vanhempi, HMENU valikko, HINSTANCE instanssi, LPVOID parametri);
BOOL DestroyWindow(HWND ikkuna);
BOOL PeekMessageA(MSG* viesti, HWND ikkuna, UINT alaraja, UINT ylaraja, UINT poisto);
BOOL TranslateMessage(const MSG* viesti);
LRESULT DispatchMessageA(const MSG* viesti);
void PostQuitMessage(int koodi);
BOOL PostMessageA(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam);
HDC BeginPaint(HWND ikkuna, PAINTSTRUCT* maalaus);
BOOL EndPaint(HWND ikkuna, const PAINTSTRUCT* maalaus);
BOOL InvalidateRect(HWND ikkuna, const RECT* alue, BOOL tyhjenna);
SHORT GetAsyncKeyState(int nappain);
void keybd_event(BYTE nappain, BYTE lukukoodi, DWORD liput, ULONG_PTR lisatieto);
HDC GetDC(HWND ikkuna);
int ReleaseDC(HWND ikkuna, HDC dc);
BOOL GetClientRect(HWND ikkuna, RECT* alue);
HICON LoadIconA(HINSTANCE instanssi, LPCSTR nimi);
HCURSOR LoadCursorA(HINSTANCE instanssi, LPCSTR nimi);
BOOL AdjustWindowRectEx(RECT* alue, DWORD tyyli, BOOL valikko, DWORD exTyyli);
int GetSystemMetrics(int mika);
int MessageBoxA(HWND omistaja, LPCSTR teksti, LPCSTR otsikko, UINT tyyli);
// Waits until the queue has something to take (input, a posted message, a repaint, the quit) or 'ms' pass
// (INFINITE: no limit): WAIT_OBJECT_0 + 'maara' or WAIT_TIMEOUT. The subset has no objects to wait on, so
// 'maara' must be 0.
DWORD MsgWaitForMultipleObjects(DWORD maara, const HANDLE* kahvat, BOOL kaikki, DWORD ms, DWORD liput);

// KERNEL32
DWORD GetTickCount(void);
void Sleep(DWORD ms);
HMODULE GetModuleHandleA(LPCSTR nimi);

// The game's entry point, called by the native main().
int WINAPI WinMain(HINSTANCE instanssi, HINSTANCE edellinen, LPSTR komentorivi, int nayttotapa);
