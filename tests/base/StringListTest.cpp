/*
 * Runs TStringList through a series of edits and reads the result as text, then tries indexes just
 * outside a one-line list, where the error must name the index.
 */
#include "base/StringList.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"

namespace {

TEST(StringList, KeepsLinesInOrder) {
  TStringList list;
  list.Add("b");
  list.Insert(0, "a");
  list.Add("d");
  list.Insert(2, "c");
  list.Put(3, "D");
  list.Delete(1);
  ASSERT_EQ(list.Count(), 3);
  // The steps give a b, then a b d, a b c d, a b c D, and after the deletion a c D.
  EXPECT_EQ(list.Text(), "a\r\nc\r\nD\r\n");
  TStringList copy = list;
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(copy.Count(), 3);
}

TEST(StringList, IndexOutOfBoundsRaises) {
  TStringList list;
  list.Add("a");
  // Insert is tried with 2 because 1 is the position just after the only line.
  const struct {
    const char* What;
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
      {"Get 1", [&] { list.Get(1); }, "List index out of bounds (1)"},
      {"Get -1", [&] { list.Get(-1); }, "List index out of bounds (-1)"},
      {"Put 1", [&] { list.Put(1, "x"); }, "List index out of bounds (1)"},
      {"Delete 1", [&] { list.Delete(1); }, "List index out of bounds (1)"},
      {"Insert 2", [&] { list.Insert(2, "x"); }, "List index out of bounds (2)"},
  };
  for (const auto& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.What;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.What;
    }
  }
  // The refused calls left the list as it was.
  EXPECT_EQ(list.Text(), "a\r\n");
}

}  // namespace
