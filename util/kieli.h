// The language the game speaks: Finnish, the game's own, or one of the translations in kielet/; how it is picked at
// start, and the lookup of a shown text in it.
#pragma once

#include <string>
#include <vector>

// The language named by its code ("fi", "en"); false for a language the game does not speak.
bool kieli_aseta(const std::string& koodi);
// The code of the language in use; "fi" until another is set.
const char* kieli_nykyinen();
// The codes of the translations ("en"), Finnish not among them.
std::vector<std::string> kieli_kaannokset();

// The language of the locale variables (or of a browser's language tag, "en-US", given as the last), the first of them
// set and not empty (null or "" for an unset one): "fi" for Finnish and for none or "C"/"POSIX", a translation of the
// same language when there is one, else "en".
std::string kieli_ympariston(const char* lc_all, const char* lc_messages, const char* lang);
// The language of this system's user: on Windows the user's interface language, elsewhere the locale variables.
std::string kieli_jarjestelman();
// The language that "--kieli fi|en" names in a Windows program's command line (words apart by blanks, a word may be
// in double quotes; the last such option counts): "" when there is none, or when it names no language the game
// speaks.
std::string kieli_komentorivin(const char* komentorivi);

// A text the game shows, given in Finnish (Windows-1252), in the language in use: the same text when the language is
// Finnish or the translation lacks it.
const char* kieli_teksti(const char* suomeksi);
// The same with the first "%s" of the text replaced by 'arvo'.
std::string kieli_teksti(const char* suomeksi, const std::string& arvo);
