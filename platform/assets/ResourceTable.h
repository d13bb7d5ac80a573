#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace assets {

/// The resources of one asset table of a module (its colours, or its images): one a row, made
/// by make(row) the first time the row is read and kept for the process. Each row has its own
/// one-time guard, so the first reader on any thread makes it and concurrent readers wait for
/// that one; a row never read is never made. Any thread.
///
///   rows  every row of the table in order: an array of its enumeration (allColorAssets ...)
///   make  a function (or a lambda without captures) from a row to a new resource
template <const auto& rows, auto make>
class ResourceTable {
public:
    using Asset = typename std::remove_cvref_t<decltype(rows)>::value_type;
    using Resource = decltype(make(std::declval<Asset>()));

    /// The resource of that row: the same object on every call.
    static const Resource& of(Asset asset) { return accessors[std::size_t(asset)](); }

private:
    static constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(rows)>>;
    static_assert(
        [] {
            for (std::size_t row = 0; row < count; ++row) {
                if (std::size_t(rows[row]) != row)
                    return false;
            }
            return true;
        }(),
        "the rows list the enumeration in its own order");

    template <std::size_t row>
    static const Resource& made()
    {
        static const Resource resource = make(rows[row]);
        return resource;
    }

    static constexpr auto accessors = []<std::size_t... row>(std::index_sequence<row...>) {
        return std::array<const Resource& (*)(), count>{&made<row>...};
    }(std::make_index_sequence<count>());
};

} // namespace assets

// Written in the body of a class: the accessors of one asset table of a module. Declares
//   using Asset = AssetType;                 the table's enumeration
//   static const Resource& of(Asset asset);  the resource of a row, which the module defines
//                                            (as an assets::ResourceTable's of, say)
//   static const auto& id();                 one per row X(id, ...) of ROWS, giving of(Asset::id)
// E.g. ZINDLE_ASSET_ACCESSORS(mossbell::ColorResource, ColorAsset, ZINDLE_COLOR_ASSETS) gives
// Colors::labels(), the same object as Colors::of(ColorAsset::labels).
#define ZINDLE_ASSET_ACCESSORS(Resource, AssetType, ROWS)                                                              \
    using Asset = AssetType;                                                                                           \
    static const Resource& of(Asset asset);                                                                            \
    ROWS(ZINDLE_ASSET_ACCESSOR)

#define ZINDLE_ASSET_ACCESSOR(id, ...)                                                                                 \
    static const auto& id() { return of(Asset::id); }
