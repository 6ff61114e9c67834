// Objects of the C libraries the art tool draws with, owned by unique_ptr
// and freed by their library's own function.
#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <memory>

template <typename T, void (*Free)(T*)>
struct FreeWith {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};

template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, FreeWith<T, Free>>;

inline void unref_object(void* object) { g_object_unref(object); }

using OwnedObject = Owned<void, unref_object>;  // any GObject
using OwnedSurface = Owned<cairo_surface_t, cairo_surface_destroy>;
using OwnedContext = Owned<cairo_t, cairo_destroy>;
