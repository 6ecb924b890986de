// One entry of the table of every global the program's headers declare
// (written at each build by velmor_globals_kept_generator): how the tests'
// guard keeps the global around a test, chosen from its type.
//
// - A plain record (trivially copyable) is kept byte for byte: copied at the
//   test's start and copied back at its end.
// - A record holding strings, vectors or hook functions is kept by a copy,
//   assigned back at the end.
// - A pointer, an array of pointers, a record that owns what it points to
//   (unique_ptr, a record that cannot be copied) and the records of
//   tests/support/globals_not_kept.txt are watched instead: putting a pointer
//   back could hand the program memory the test freed, and dropping one the
//   test set would lose what it owns. The guard checks that such a global is
//   as the test found it; a test frees what it allocates. An owner that
//   cleans up after itself (unique_ptr, a record of them, a set with its own
//   Free) and that the test found empty is emptied again, which frees what
//   the test made.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "state/run_state.h"

namespace globalskept {

// Whether the generator found the global on the not-kept list.
enum class Watch { ByType, ByName };

enum class Kind { Bytes, Copy, Watched };

struct GlobalEntry {
    const char* name;
    const char* header;
    Kind kind;
    void* address;
    std::size_t size;
    // Copy: a copy of the global on the heap, put back, compared (null where
    // the type has no ==) and dropped. Bytes of a class type with ==: same
    // compares the global with a copy of its bytes member by member, which
    // the bytes between its members, never written alike, do not enter.
    void* (*copy)(const void* global);
    void (*putBack)(void* global, const void* copy);
    bool (*same)(const void* global, const void* copy);
    void (*drop)(void* copy);
    // Watched: what shows a change; for an owner that can be emptied,
    // whether it is empty, and its emptying (null for the others).
    std::string (*fingerprint)(const void* global);
    bool (*isEmpty)(const void* global);
    void (*empty)(void* global);
};

// Whether the global is a pointer, or an array or vector of them.
template <typename T>
struct HoldsPointers : std::is_pointer<std::remove_all_extents_t<T>> {};
template <typename E, typename A>
struct HoldsPointers<std::vector<E, A>> : HoldsPointers<E> {};
template <typename E, std::size_t N>
struct HoldsPointers<std::array<E, N>> : HoldsPointers<E> {};
template <typename T>
inline constexpr bool kHoldsPointers = HoldsPointers<T>::value;

// The copy of a global: the global's type, or an array's elements.
template <typename T>
struct CopyOf {
    using type = T;
    static void Assign(T& to, const T& from) { to = from; }
};
template <typename T, std::size_t N>
struct CopyOf<T[N]> {
    using type = std::vector<T>;
    static void Assign(T (&to)[N], const std::vector<T>& from) {
        for (std::size_t k = 0; k < N; ++k) {
            to[k] = from[k];
        }
    }
    static void Assign(std::vector<T>& to, const T (&from)[N]) { to.assign(from, from + N); }
};

// Whether the global can be copied; the standard containers declare their
// copy for every element type, and copy where their elements do.
template <typename T>
inline constexpr bool kCopyable = std::is_copy_assignable_v<T>;
template <typename T, std::size_t N>
inline constexpr bool kCopyable<T[N]> = kCopyable<T>;
template <typename E, typename A>
inline constexpr bool kCopyable<std::vector<E, A>> = kCopyable<E>;
template <typename E, std::size_t N>
inline constexpr bool kCopyable<std::array<E, N>> = kCopyable<E>;
template <typename E>
inline constexpr bool kCopyable<std::optional<E>> = kCopyable<E>;

template <typename T>
inline constexpr bool kComparable = requires(const T& a) {
    { a == a } -> std::convertible_to<bool>;
};
// The standard containers declare == for every element type; they compare
// where their elements do.
template <typename T, std::size_t N>
inline constexpr bool kComparable<T[N]> = kComparable<T>;
template <typename E, typename A>
inline constexpr bool kComparable<std::vector<E, A>> = kComparable<E>;
template <typename E, std::size_t N>
inline constexpr bool kComparable<std::array<E, N>> = kComparable<E>;
template <typename E>
inline constexpr bool kComparable<std::optional<E>> = kComparable<E>;
template <typename K, typename V, typename C, typename A>
inline constexpr bool kComparable<std::map<K, V, C, A>> = kComparable<K>&& kComparable<V>;

template <typename T>
void* CopyGlobal(const void* global) {
    auto* copy = new typename CopyOf<T>::type();
    if constexpr (std::is_array_v<T>) {
        CopyOf<T>::Assign(*copy, *static_cast<const T*>(global));
    } else {
        *copy = *static_cast<const T*>(global);
    }
    return copy;
}
template <typename T>
void PutBackGlobal(void* global, const void* copy) {
    CopyOf<T>::Assign(*static_cast<T*>(global),
                      *static_cast<const typename CopyOf<T>::type*>(copy));
}
template <typename T>
bool SameAsCopy(const void* global, const void* copy) {
    const auto& saved = *static_cast<const typename CopyOf<T>::type*>(copy);
    const T& now = *static_cast<const T*>(global);
    if constexpr (std::is_array_v<T>) {
        for (std::size_t k = 0; k < std::extent_v<T>; ++k) {
            if (!(now[k] == saved[k])) {
                return false;
            }
        }
        return true;
    } else {
        return now == saved;
    }
}
template <typename T>
bool SameAsBytes(const void* global, const void* bytes) {
    T saved;
    std::memcpy(static_cast<void*>(&saved), bytes, sizeof(T));
    return *static_cast<const T*>(global) == saved;
}
template <typename T>
void DropCopy(void* copy) {
    delete static_cast<typename CopyOf<T>::type*>(copy);
}

// The stop flag, shared with worker threads, is kept as the byte it holds.
template <>
inline void* CopyGlobal<StopFlag>(const void* global) {
    return new std::uint8_t(*static_cast<const StopFlag*>(global));
}
template <>
inline void PutBackGlobal<StopFlag>(void* global, const void* copy) {
    *static_cast<StopFlag*>(global) = *static_cast<const std::uint8_t*>(copy);
}
template <>
inline bool SameAsCopy<StopFlag>(const void* global, const void* copy) {
    return *static_cast<const StopFlag*>(global) == *static_cast<const std::uint8_t*>(copy);
}
template <>
inline void DropCopy<StopFlag>(void* copy) {
    delete static_cast<std::uint8_t*>(copy);
}

// What shows that a watched global changed: its bytes (the pointers it holds),
// and for a vector of pointers or owners the elements that point somewhere,
// by index: a vector emptied again, or grown by null elements, points to
// nothing new while its own storage may have moved.
// A set that frees what it owns itself and says whether it is empty (the
// auxiliary plots' curve sets).
template <typename T>
concept FreesItself = requires(T& set, const T& shown) {
    set.Free();
    { shown.Empty() } -> std::convertible_to<bool>;
};

template <typename T>
struct Fingerprint {
    static std::string Of(const T& global) {
        if constexpr (FreesItself<T>) {
            if (global.Empty()) {
                return std::string();
            }
        }
        return std::string(reinterpret_cast<const char*>(&global), sizeof(T));
    }
};
template <typename E>
struct Fingerprint<std::vector<E>> {
    static std::string Of(const std::vector<E>& global) {
        static const std::string kNothing = Fingerprint<E>::Of(E{});
        std::string shown;
        for (std::size_t k = 0; k < global.size(); ++k) {
            const std::string element = Fingerprint<E>::Of(global[k]);
            if (element != kNothing) {
                shown += std::to_string(k) + ":" + element;
            }
        }
        return shown;
    }
};
template <typename T>
std::string FingerprintOf(const void* global) {
    return Fingerprint<T>::Of(*static_cast<const T*>(global));
}

// An owner that frees what it holds when a default one is moved in.
template <typename T>
inline constexpr bool kEmptiable = FreesItself<T> ||
                                   (!std::is_pointer_v<std::remove_all_extents_t<T>> &&
                                    !std::is_array_v<T> && std::is_default_constructible_v<T> &&
                                    std::is_move_assignable_v<T>);

// The fingerprint of an empty owner, made in zeroed storage as a global is,
// so that the padding between its members reads as the global's does.
template <typename T>
std::string EmptyFingerprint() {
    alignas(T) unsigned char storage[sizeof(T)] = {};
    const T* empty = new (storage) T();
    std::string shown = Fingerprint<T>::Of(*empty);
    empty->~T();
    return shown;
}
template <typename T>
bool IsEmpty(const void* global) {
    if constexpr (FreesItself<T>) {
        return static_cast<const T*>(global)->Empty();
    } else {
        static const std::string kEmpty = EmptyFingerprint<T>();
        return FingerprintOf<T>(global) == kEmpty;
    }
}
// An owner is emptied by ending it and making it anew in zeroed storage, as
// its empty fingerprint was made: an assignment of an empty one would free
// what it owns too, but may copy into the padding between its members
// whatever bytes the empty temporary held there, and the global would then no
// longer read as empty at the next test's start.
template <typename T>
void Empty(void* global) {
    if constexpr (FreesItself<T>) {
        static_cast<T*>(global)->Free();
    } else {
        static_cast<T*>(global)->~T();
        std::memset(global, 0, sizeof(T));
        new (global) T();
    }
}

template <typename T>
GlobalEntry EntryOf(const char* name, const char* header, T* address, Watch watch) {
    GlobalEntry entry{name,    header,  Kind::Watched, address, sizeof(T), nullptr,
                      nullptr, nullptr, nullptr,       nullptr, nullptr,   nullptr};
    constexpr bool kStopFlag = std::is_same_v<T, StopFlag>;
    if (watch == Watch::ByName || kHoldsPointers<T> || !(kCopyable<T> || kStopFlag)) {
        entry.fingerprint = &FingerprintOf<T>;
        if constexpr (!kCopyable<T> && !kStopFlag && kEmptiable<T>) {
            entry.isEmpty = &IsEmpty<T>;
            entry.empty = &Empty<T>;
        }
    } else if constexpr (std::is_trivially_copyable_v<T> && !kStopFlag) {
        entry.kind = Kind::Bytes;
        if constexpr (std::is_class_v<T> && kComparable<T>) {
            entry.same = &SameAsBytes<T>;
        }
    } else if constexpr (kCopyable<T> || kStopFlag) {
        entry.kind = Kind::Copy;
        entry.copy = &CopyGlobal<T>;
        entry.putBack = &PutBackGlobal<T>;
        entry.drop = &DropCopy<T>;
        if constexpr (kComparable<T> || kStopFlag) {
            entry.same = &SameAsCopy<T>;
        }
    }
    return entry;
}

// Every global the program's headers declare (the generated table).
const std::vector<GlobalEntry>& EveryDeclaredGlobal();

}  // namespace globalskept
