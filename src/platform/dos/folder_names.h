// The DOS names of one host folder's entries, formed as the DOS emulator (DOSBox 0.74-3)
// forms them when it first reads the folder: ZEB runs there on the same folders, so where
// the two could disagree about which file a DOS name means, the emulator is right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

class FolderNames {
 public:
  struct Entry {
    std::string host_name;
    std::string dos_name;  // as DOS lists it: upper case, 8.3 or an alias NAME~N.EXT
    bool is_directory = false;
  };

  // Adds the next entry in the order in which the host lists the folder ("." and ".."
  // included): a name valid as 8.3 (in any case) is that name in upper case unless an
  // earlier entry already holds it; any other gets an alias numbered after the aliases of
  // the same beginning made so far.
  void add(std::string host_name, bool is_directory);

  std::size_t size() const { return entries_.size(); }
  // Pre: i < size(). Entries in the order added.
  const Entry& entry(std::size_t i) const { return entries_[i]; }

  // The entry that DOS opens for a name as DOS passes it on (upper case, 8.3, no path),
  // or nullopt. Besides the names above, DOS also finds an entry by the short form that
  // Wine gives it (ABCD~XYZ), as the emulator does.
  std::optional<std::size_t> find(std::string_view dos_name) const;
  // The entry with this host name, or nullopt.
  std::optional<std::size_t> find_host(std::string_view host_name) const;

  // The entries in the order a DOS listing shows them: directories first, then by name.
  std::vector<std::size_t> listing_order() const;

 private:
  struct Alias {
    std::size_t entry;
    unsigned number;
  };
  // The entries sorted by DOS name, as the emulator keeps them.
  const std::vector<std::size_t>& by_name() const;
  // Whether an entry added so far holds the name (or its Wine short form).
  bool holds(std::string_view dos_name) const;
  std::optional<std::size_t> find_position(std::string_view dos_name) const;
  unsigned next_alias_number(std::string_view name) const;
  std::string dos_name_for(std::string_view host_name);

  std::vector<Entry> entries_;
  // Entries in the order added until by_name() sorts them: sorting once is linear in a
  // large folder's reading where inserting each in place was quadratic.
  mutable std::vector<std::size_t> by_name_;
  mutable bool by_name_sorted_ = true;
  // The DOS names given so far: entry index + 1 in an open-addressed table, 0 when free.
  std::vector<std::uint32_t> given_;
  std::size_t given_count_ = 0;
  std::size_t slot_of(std::string_view name) const;  // its slot, or the free one it would take
  void note_given(std::size_t entry);
  std::vector<Alias> aliases_;                     // entries that got an alias, sorted by DOS name
  mutable std::vector<std::size_t> by_host_name_;  // sorted when first asked for
};

}  // namespace platform::dos
