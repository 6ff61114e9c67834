/*
 * Finds an element by its depth in the chain and changes its image flags in place; a depth past
 * the end changes nothing.
 */
#include "runtime/callbacks.h"

ElementHeader* element_at(ElementHeader* start, std::uint32_t steps) {
  ElementHeader* current = start;
  for (std::uint32_t i = 0; i < steps && current != nullptr; ++i) {
    current = current->next != nullptr ? current->next[0] : nullptr;
  }
  return current;
}

void element_set_flags(ElementHeader* start, std::uint32_t steps, std::uint32_t mask) {
  if (ElementHeader* element = element_at(start, steps)) element->image_flags |= mask;
}

void element_clear_flags(ElementHeader* start, std::uint32_t steps, std::uint32_t mask) {
  // Only the mask's bits are cleared: 0x83 with mask 0x80 leaves 0x03.
  if (ElementHeader* element = element_at(start, steps)) element->image_flags &= ~mask;
}
