// A macro left defined at the source's end: in one batch before the second
// source, that source's #ifdef takes the other branch.
#define SHORT_COUNT 1

int FirstCount() {
    return SHORT_COUNT;
}
