"""Reads what the Windows release checks need from a PE image (a .exe or
.dll), without running it: machine type, header flags, imported DLLs, export
names, the version resource's strings and the application manifest.

    image = PeImage(open("velmora.exe", "rb").read())
    image.machine, image.large_address_aware, image.imports(), image.exports()
    image.version_strings()["ProductName"], image.manifest()
"""
import struct

MACHINE_I386 = 0x14C
MACHINE_AMD64 = 0x8664
LARGE_ADDRESS_AWARE = 0x20
RT_VERSION = 16
RT_MANIFEST = 24
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


class PeImage:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a Windows image (no MZ header)")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        (self.machine, sections, _, _, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.pe32_plus = magic == 0x20B
        directories = optional + (112 if self.pe32_plus else 96)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((address, max(virtual_size, raw_size), raw_offset, raw_size))

    @property
    def large_address_aware(self):
        return bool(self.characteristics & LARGE_ADDRESS_AWARE)

    def offset(self, rva):
        for address, size, raw_offset, raw_size in self.sections:
            if address <= rva < address + size and rva - address < raw_size:
                return raw_offset + rva - address
        raise ValueError("address 0x%x is in no section" % rva)

    def text_at(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii", "replace")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def imports(self):
        """The names of the DLLs the image imports from (delay-loaded ones too)."""
        names = []
        for index, entry_size, name_field in ((1, 20, 12), (13, 32, 4)):
            rva, size = self.directory(index)
            if not rva:
                continue
            at = self.offset(rva)
            while True:
                entry = self.data[at:at + entry_size]
                if len(entry) < entry_size or entry == b"\0" * entry_size:
                    break
                names.append(self.text_at(struct.unpack_from("<I", entry, name_field)[0]))
                at += entry_size
        return names

    def exports(self):
        """(names, number of exported addresses, forwarded names)."""
        rva, size = self.directory(0)
        if not rva:
            return [], 0, []
        at = self.offset(rva)
        (_, _, _, _, _, _, functions, count, functions_rva,
         names_rva, ordinals_rva) = struct.unpack_from("<IIHHIIIIIII", self.data, at)
        names, forwarded = [], []
        for i in range(count):
            name = self.text_at(struct.unpack_from("<I", self.data, self.offset(names_rva) + 4 * i)[0])
            ordinal = struct.unpack_from("<H", self.data, self.offset(ordinals_rva) + 2 * i)[0]
            target = struct.unpack_from("<I", self.data, self.offset(functions_rva) + 4 * ordinal)[0]
            if rva <= target < rva + size:  # points back into the export table: a forwarder
                forwarded.append(name)
            names.append(name)
        return names, functions, forwarded

    def resources(self, kind):
        """The data of every resource of one type (any name, any language)."""
        rva, _ = self.directory(2)
        if not rva:
            return []
        base = self.offset(rva)

        def entries(at):
            named, numbered = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                yield ident, target

        found = []

        def leaves(target):
            if target & 0x80000000:
                for _, child in entries(base + (target & 0x7FFFFFFF)):
                    leaves(child)
            else:
                data_rva, size = struct.unpack_from("<II", self.data, base + target)
                start = self.offset(data_rva)
                found.append(self.data[start:start + size])

        for ident, target in entries(base):
            if ident == kind:
                leaves(target)
        return found

    def manifest(self):
        blobs = self.resources(RT_MANIFEST)
        return blobs[0].decode("utf-8", "replace") if blobs else None

    def version_strings(self):
        """The version resource's strings, with "FileVersion#" and
        "ProductVersion#" the fixed part's numbers as "a.b.c.d"."""
        blobs = self.resources(RT_VERSION)
        if not blobs:
            return {}
        strings = {}
        _walk_version_block(blobs[0], 0, strings)
        return strings


def _align(offset):
    return (offset + 3) & ~3


def _walk_version_block(blob, at, strings):
    length, value_length, kind = struct.unpack_from("<HHH", blob, at)
    end = at + length
    key_end = at + 6
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[at + 6:key_end].decode("utf-16-le")
    value_at = _align(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = blob[value_at:value_at + value_size]
    if kind == 1 and value_length:
        strings[key] = value.decode("utf-16-le").rstrip("\0")
    elif key == "VS_VERSION_INFO" and len(value) >= 52:
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", value)
        if signature == FIXED_FILE_INFO_SIGNATURE:
            for name, high, low in (("FileVersion#", file_ms, file_ls), ("ProductVersion#", product_ms, product_ls)):
                strings[name] = "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
    child = _align(value_at + value_size)
    while child < end:
        child_length = struct.unpack_from("<H", blob, child)[0]
        if child_length == 0:
            break
        _walk_version_block(blob, child, strings)
        child = _align(child + child_length)
