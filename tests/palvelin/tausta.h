// The databases the server's tests run on: SQLite in the data folder, or a PostgreSQL cluster of the test's own.
#pragma once

#include <ostream>
#include <string>

enum class Tausta { sqlite, postgresql };

inline std::string tausta_nimi(Tausta t) {
    return t == Tausta::sqlite ? "sqlite" : "postgresql";
}

// How GoogleTest names the test and shows its parameter.
inline void PrintTo(Tausta t, std::ostream* ulos) {
    *ulos << tausta_nimi(t);
}
