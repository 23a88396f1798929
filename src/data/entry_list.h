// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// The entries of a dictionary, read-only to everyone but the dictionary that
// fills them: what a dictionary derives from its entries (an index, say)
// cannot go stale behind its back.
template <typename Entry>
class EntryList {
  public:
    using value_type = Entry;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The room held, which a dictionary read at its size keeps equal to size().
    std::size_t capacity() const { return entries_.capacity(); }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }
    const Entry& at(std::size_t index) const { return entries_.at(index); }
    const Entry& front() const { return entries_.front(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

  protected:
    EntryList() = default;
    explicit EntryList(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    std::vector<Entry> entries_;
};
