// A using-declaration at namespace scope of a name a header declares there
// for another library's function: in one batch before the second source,
// that source's call Pick(1) takes this closer overload and returns 300
// instead of 6.
namespace picks {

inline int Pick(int x) {
    return 300 * x;
}

}  // namespace picks

using picks::Pick;

int FirstPick() {
    return Pick(2);
}
