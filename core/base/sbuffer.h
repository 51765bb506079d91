#pragma once
// The growable byte buffer of every serialised form: records, byte codes, data-file sections
// and save blocks. Writers append at the end; readers take a cursor that the caller owns.
//
// Serialised form: little-endian integers of 1, 2 or 4 bytes; counts are signed 16-bit;
// texts are their bytes and a NUL; a block is a 4-byte length and that many bytes.
#include <cstdint>
#include <cstdio>
#include <memory>

class SBUFFER {
public:
    SBUFFER() = default;
    SBUFFER(const SBUFFER &other);
    SBUFFER(SBUFFER &&other) noexcept;
    SBUFFER &operator=(const SBUFFER &other);
    SBUFFER &operator=(SBUFFER &&other) noexcept;
    virtual ~SBUFFER() = default;

    // Frees the content; the length becomes 0.
    void clear();

    // The content: null when nothing was ever stored or after clear. A NUL byte always
    // follows the content, so a text at the end of a buffer ends inside it.
    const uint8_t *data() const { return store.get(); }
    uint8_t *data() { return store.get(); }
    uint32_t len() const { return length; }
    bool empty() const { return length == 0; }

    // Sets the length; new bytes are 0.
    void resize(uint32_t n);
    // Makes room for n bytes in all, so that appending up to there moves nothing.
    void reserve(uint32_t n);

    // Writers: each appends at the end.
    // The low size bytes, least significant first. Inline while the room is there: records are
    // written as many small values.
    void adddata(uint32_t value, uint8_t size)
    {
        if (size > 4 || !store || capacity - length < size) {
            growdata(value, size);
            return;
        }
        for (int i = 0; i < size; ++i)
            store[length + i] = (uint8_t)(value >> (8 * i));
        length += size;
        store[length] = 0;
    }
    void addbytes(const void *source, uint32_t n);
    void addstring(const char *text);  // bytes and NUL; null adds the empty text
    void write(SBUFFER &target) const; // appends this buffer to target as a block

    // Readers: each moves the cursor past what it consumed and never reads past the end.
    void readdata2(void *destination, uint32_t n, uint32_t &cursor) const;
    uint32_t readdata(uint8_t size, uint32_t &cursor) const; // little-endian, zero-extended
    void read(const SBUFFER &source, uint32_t &cursor);      // replaces the content by a block
    // The text at the cursor, inside this buffer (valid while it is unchanged). A text with no
    // NUL before the end runs to the end; at or past the end it is the empty text.
    const char *readstring(uint32_t &cursor) const;
    void readrecord(const SBUFFER &source, uint32_t &cursor); // read, then unscramble

    // XORs byte i with the low 8 bits of i; applied twice it restores the bytes.
    SBUFFER &scramble();

    // Data-file access (datafile.cpp). A load that fails reports once and leaves the buffer
    // empty. record < 0 loads a section scrambled whole; otherwise one record of a record-list
    // section. False when it failed; an empty block found in the file is true.
    bool loadsection(const char *path, int section, int record);
    // Loads a record-list section as it is stored and moves the cursor to its first record;
    // the records then follow one by one through readrecord until the cursor reaches len().
    void loadrawsection(const char *path, int section, uint32_t &cursor);
    // Save blocks: the 4-byte length, then the bytes scrambled. The buffer itself stays plain.
    void saveto(std::FILE *file) const;
    void loadfrom(std::FILE *file);

private:
    void growdata(uint32_t value, uint8_t size);

    std::unique_ptr<uint8_t[]> store; // capacity + 1 bytes: the content and a NUL
    uint32_t length = 0;
    uint32_t capacity = 0;
};

// Scrambles (or unscrambles) n bytes as one unit: byte i XORed with the low 8 bits of i.
void scramblebytes(uint8_t *bytes, uint32_t n);
