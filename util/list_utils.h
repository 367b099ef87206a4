#pragma once
// List, sequence and map helpers of ExtensionUtils.

#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>

#include "platform/random.h"

namespace ExtensionUtils {

// The generator only Shuffle uses, created with the default seed at first use.
platform::random::Generator& rng();

// Fisher-Yates from the end: every permutation equally likely. Not safe to call from several
// threads at once, since they share rng().
template <typename List>
void Shuffle(List& list) {
  using std::swap;
  auto n = static_cast<int>(std::size(list));
  while (n > 1) {
    const int k = rng().Next(0, n);
    --n;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

// An element at a uniformly chosen index, from the shared generator; the list is unchanged.
// Throws std::out_of_range for an empty list.
template <typename List>
decltype(auto) RandomItem(List& list) {
  if (std::empty(list)) {
    throw std::out_of_range("Cannot select a random item from an empty list");
  }
  const int index = platform::random::Range(0, static_cast<int>(std::size(list)));
  return (list[static_cast<std::size_t>(index)]);
}

// As RandomItem, and the element is taken out of the list.
template <typename List>
auto GetRandomAndRemove(List& list) {
  if (std::empty(list)) {
    throw std::out_of_range("Cannot remove a random item from an empty list");
  }
  const int index = platform::random::Range(0, static_cast<int>(std::size(list)));
  const auto position = std::begin(list) + index;
  auto item = std::move(*position);
  list.erase(position);
  return item;
}

// Counts the sequence, draws an index in [0, count) from `rand` and walks to it again.
// Throws std::out_of_range for an empty sequence.
template <std::ranges::forward_range Sequence>
std::ranges::range_value_t<Sequence> RandomElementUsing(Sequence&& sequence,
                                                        platform::random::Generator& rand) {
  const auto count = std::ranges::distance(sequence);
  const int index = rand.Next(0, static_cast<int>(count));
  if (index >= count) {
    throw std::out_of_range("Cannot select a random element from an empty sequence");
  }
  return *std::ranges::next(std::ranges::begin(sequence), index);
}

// RandomElementUsing with a new default-seeded generator.
template <std::ranges::forward_range Sequence>
std::ranges::range_value_t<Sequence> RandomElement(Sequence&& sequence) {
  platform::random::Generator generator;
  return RandomElementUsing(std::forward<Sequence>(sequence), generator);
}

// Calls invoke(key, value) for every entry, in the map's own order.
template <typename Map, typename Invoke>
void ForEach(Map&& dictionary, Invoke&& invoke) {
  for (auto&& [key, value] : dictionary) invoke(key, value);
}

}  // namespace ExtensionUtils
