/* A stand-in for the firmware service library, for testing where the program loads it
 * from and that its ordinals are bound right. It offers the four phase items of a board
 * with two groups of two phases and says on the debugger when it is started. */

#include <windows.h>

typedef struct Entry {
    DWORD tag;
    DWORD hasNext;
    DWORD data[2]; /* item identifier, value */
} Entry;

static const DWORD kItems[4][2] = {
    {0x1103001C, 1}, {0x1103001D, 1}, {0x1103001E, 2}, {0x1103001F, 0x11}};

/* A list: its entry count, a spare word, then the entries. */
static DWORD Fill(void* list, DWORD* size, const DWORD (*items)[2], DWORD count) {
    DWORD* head = (DWORD*)list;
    Entry* entries = (Entry*)(head + 2);
    DWORD i;
    if (list == NULL || size == NULL || *size < 2 * sizeof(DWORD) + count * sizeof(Entry))
        return 0;
    head[0] = count;
    head[1] = 0;
    for (i = 0; i < count; ++i) {
        entries[i].tag = 0x45;
        entries[i].hasNext = i + 1 < count;
        entries[i].data[0] = items[i][0];
        entries[i].data[1] = items[i][1];
    }
    return 1;
}

DWORD WINAPI FakeStartup(void) {
    OutputDebugStringA("fake service library: start-up\r\n");
    return 1;
}

DWORD WINAPI FakeWriteItem(DWORD id, DWORD value, DWORD extra) {
    (void)id;
    (void)value;
    (void)extra;
    return 1;
}

DWORD WINAPI FakeReadItem(DWORD id, DWORD* value) {
    int i;
    for (i = 0; i < 4; ++i) {
        if (kItems[i][0] == id) {
            *value = kItems[i][1];
            return 1;
        }
    }
    return 0;
}

DWORD WINAPI FakeFetchGroupList(DWORD group, void* list, DWORD* size) {
    return group == 0x11 ? Fill(list, size, kItems, 4) : 0;
}

ULONG_PTR WINAPI FakeFirstEntry(void* list) {
    DWORD* head = (DWORD*)list;
    return head[0] != 0 ? (ULONG_PTR)(head + 2) : 0;
}

DWORD WINAPI FakeEntryCount(void* list) {
    return ((DWORD*)list)[0];
}

void* WINAPI FakeEntryData(ULONG_PTR entry) {
    return entry != 0 ? ((Entry*)entry)->data : NULL;
}

ULONG_PTR WINAPI FakeNextEntry(ULONG_PTR entry) {
    Entry* e = (Entry*)entry;
    return e != NULL && e->hasNext ? (ULONG_PTR)(e + 1) : 0;
}

DWORD WINAPI FakeFetchItemList(const void* data, void* list, DWORD* size) {
    const DWORD* words = (const DWORD*)data;
    int i;
    for (i = 0; words != NULL && i < 4; ++i)
        if (kItems[i][0] == words[0])
            return Fill(list, size, &kItems[i], 1);
    return 0;
}
