// The element-chain utilities over hand-built chains (no gauge calls them,
// so they are reached here directly rather than through a module).
#include <gtest/gtest.h>

#include "runtime/callbacks.h"

namespace {

struct Chain {
  ElementHeader elements[3] = {};
  ElementHeader* lists[2][3] = {};
  Chain() {
    // 0 -> 1 -> 2; each list has a second entry that must never be visited.
    for (int i = 0; i < 2; ++i) {
      lists[i][0] = &elements[i + 1];
      lists[i][1] = &elements[0];
      elements[i].next = lists[i];
    }
    for (int i = 0; i < 3; ++i) elements[i].image_flags = image_flags_plain;
  }
};

TEST(ElementAt, WalksTheFirstEntryOfEachNextElementList) {
  Chain chain;
  for (std::uint32_t steps : {0u, 1u, 5u, 0xFFFFFFFFu}) EXPECT_EQ(element_at(nullptr, steps), nullptr);
  EXPECT_EQ(element_at(&chain.elements[0], 0), &chain.elements[0]);
  EXPECT_EQ(element_at(&chain.elements[0], 1), &chain.elements[1]);
  EXPECT_EQ(element_at(&chain.elements[0], 2), &chain.elements[2]);
  EXPECT_EQ(element_at(&chain.elements[0], 3), nullptr);  // past an element without a list
  EXPECT_EQ(element_at(&chain.elements[0], 0xFFFFFFFF), nullptr);
  ElementHeader* empty_list[] = {nullptr, &chain.elements[0]};
  chain.elements[2].next = empty_list;  // a list whose first entry is null ends the walk
  EXPECT_EQ(element_at(&chain.elements[0], 3), nullptr);
}

TEST(ElementFlags, SetAndClearChangeOnlyTheFoundElementsFlags) {
  Chain chain;
  element_set_flags(&chain.elements[0], 1, 0x4000);
  EXPECT_EQ(chain.elements[1].image_flags, image_flags_needle);
  element_set_flags(&chain.elements[0], 1, 0x4003);  // bits already set stay set
  EXPECT_EQ(chain.elements[1].image_flags, image_flags_needle);
  element_clear_flags(&chain.elements[0], 1, 0x4000);
  EXPECT_EQ(chain.elements[1].image_flags, image_flags_plain);
  element_clear_flags(&chain.elements[0], 1, 0x4000);  // bits already clear stay clear
  EXPECT_EQ(chain.elements[1].image_flags, image_flags_plain);
  element_set_flags(&chain.elements[0], 2, 0);
  element_clear_flags(&chain.elements[0], 2, 0);
  element_set_flags(&chain.elements[0], 3, 0xFFFFFFFF);  // past the end: nothing changes
  element_clear_flags(nullptr, 0, 0xFFFFFFFF);
  for (const ElementHeader& e : chain.elements) EXPECT_EQ(e.image_flags, image_flags_plain);
  EXPECT_EQ(chain.elements[0].next, chain.lists[0]);
}

}  // namespace
