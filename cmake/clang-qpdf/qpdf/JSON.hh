// Put in front of qpdf's own JSON.hh for clang builds only (see
// CMakeLists.txt). With libstdc++ in C++20, clang defines JSON_array's
// defaulted virtual destructor while JSON is still incomplete and so
// instantiates std::vector<JSON>'s destructor too early. Declaring that
// destructor as a specialization here, and defining it once JSON is
// complete, keeps it from being instantiated there; it does what the
// template's destructor does (the base class frees the storage).
#pragma once

#include <vector>

class JSON;

template <>
constexpr std::vector<JSON>::~vector() noexcept;

#include_next <qpdf/JSON.hh>

template <>
constexpr std::vector<JSON>::~vector() noexcept
{
    clear();
}
