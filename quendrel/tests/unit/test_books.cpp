/*
 * Builds the inputs the tests feed to the book and key readers: key tables whose initial position
 * has known keys, key-file bytes and binary opening books. Also provides a helper that writes
 * bytes to disk and a temporary folder removed with its object. encode_book first gathers the
 * given lines into a tree of moves, sharing common prefixes. It then writes that tree depth-first
 * as two-byte records, followed by an end record.
 */
#include "test_books.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#include "lookup_board.h"

namespace quendrel::testing {

namespace {

// One move in the book tree; `offered` is false for a move written with a trailing "?".
struct Node {
    std::string move;
    bool offered = true;
    std::vector<std::unique_ptr<Node>> children;
};

// Reuses the child with the same move, without the "?", if one exists. In that case the `offered`
// of the first line that added it stands and later tokens do not change it.
Node* child_for(Node& parent, const std::string& token) {
    const bool offered = token.back() != '?';
    const std::string move = offered ? token : token.substr(0, token.size() - 1);
    for (auto& child : parent.children)
        if (child->move == move) return child.get();
    parent.children.push_back(std::make_unique<Node>(Node{move, offered, {}}));
    return parent.children.back().get();
}

// Book squares are numbered with a zero-based rank. For example, "e2" gives (2-1)*8 + 4 = 12,
// which fits in the low six bits of a byte.
std::uint8_t book_square(const std::string& name) {
    return static_cast<std::uint8_t>((name[1] - '1') * 8 + (name[0] - 'a'));
}

// Depth-first: each child's two bytes are followed at once by its whole subtree. First byte: the
// from-square, plus 0x40 on the last sibling and 0x80 on a leaf. Second byte: the to-square, plus
// 0x40 when the move is offered. Characters past the fourth of a move are not encoded.
void append_children(const Node& parent, std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
        const Node& child = *parent.children[i];
        std::uint8_t first = book_square(child.move.substr(0, 2));
        if (i + 1 == parent.children.size()) first |= 0x40;
        if (child.children.empty()) first |= 0x80;
        const std::uint8_t second = book_square(child.move.substr(2, 2)) | (child.offered ? 0x40 : 0x00);
        bytes.push_back(first);
        bytes.push_back(second);
        append_children(child, bytes);
    }
}

}  // namespace

KeyTables make_key_tables(std::uint32_t seed) {
    KeyTables tables;
    std::mt19937 random(seed);
    // Both tables are drawn from the same generator, so a seed fixes all their values.
    for (auto& value : tables.first) value = random();
    for (auto& value : tables.second) value = random();
    LookupBoard board(tables);
    board.set_initial();
    const PositionKeys initial = board.keys_from_scratch();
    // The index of the white king on e1, laid out as piece * kCellCount + cell.
    const int white_king_on_e1 = kWhiteKing * kCellCount + cell_at(4, 1);
    // Folds the difference between the computed and wanted keys into that one entry. This yields
    // kStartKeys as long as keys are xors of entries that include this one once.
    tables.first[white_king_on_e1] ^= initial.first ^ kStartKeys.first;
    tables.second[white_king_on_e1] ^= initial.second ^ kStartKeys.second;
    return tables;
}

std::vector<std::uint8_t> key_file_bytes(const std::array<std::uint32_t, kKeyTableSize>& table) {
    std::vector<std::uint8_t> bytes;
    // Least significant byte first.
    for (std::uint32_t value : table)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

std::vector<std::uint8_t> encode_book(const std::vector<std::vector<std::string>>& lines) {
    Node root;
    for (const auto& line : lines) {
        Node* node = &root;
        for (const auto& token : line) node = child_for(*node, token);
    }
    std::vector<std::uint8_t> bytes;
    append_children(root, bytes);
    // The end record follows the last move.
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    return bytes;
}

// Unlike book_square, the rank passed to cell_at is the digit itself, so "e2" becomes cell_at(4,
// 2).
int cell_of(const std::string& square) { return cell_at(square[0] - 'a', square[1] - '0'); }

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the write reports a failed open or write, and either one throws.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder() {
    // A random name that create_directory finds free: it fails on one that exists.
    std::random_device entropy;
    // Gives up after 100 names that could not be created.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        // A random 32-bit value in eight hex digits.
        std::snprintf(name, sizeof name, "quendrel-%08x", static_cast<unsigned>(entropy()));
        std::error_code error;
        path_ = std::filesystem::temp_directory_path() / name;
        // The error_code form reports failure by returning false instead of throwing, so the loop
        // can try another name.
        if (std::filesystem::create_directory(path_, error)) return;
    }
    throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace quendrel::testing
