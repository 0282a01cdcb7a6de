/*
 * Reads and writes object graphs in a binary record format of .NET serialization, limited to
 * strings, string arrays, class records described by a ClassSchema and one-dimensional arrays of
 * such records. On reading, Parser takes the header, turns each record into an Object filed under
 * its id in the Graph, and only after the closing record checks that the references lead to
 * objects of the wanted kind and form no cycle. On writing, Writer emits the header and root, then
 * runs queued callbacks until none are left, defining each library before the record that names
 * it. Both directions share the same type codes and schemas, so a class is accepted only when its
 * member names, order and types match its schema exactly.
 */
#include "platform/io/Nrbf.h"

#include <bit>

#include "platform/io/Utf8.h"

namespace engine::nrbf {

namespace {

// Record types.
enum : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySingleString = 17,
};

// Binary types of members.
enum : std::uint8_t { BinaryPrimitive = 0, BinaryString = 1, BinaryClass = 4, BinaryStringArray = 6 };

// Primitive types.
enum : std::uint8_t { PrimBoolean = 1, PrimDouble = 6, PrimInt32 = 8, PrimInt64 = 9, PrimSingle = 11 };

// Used by the parser to check a class description and by the writer to produce one, so a change
// here alters both what is written and what is accepted. The default covers the bool, integer and
// floating-point members.
std::uint8_t binaryType(MemberType type) {
    switch (type) {
        case MemberType::String: return BinaryString;
        case MemberType::StringArray: return BinaryStringArray;
        case MemberType::Record:
        case MemberType::RecordArray: return BinaryClass;
        default: return BinaryPrimitive;
    }
}

// Meaningful only for members whose binaryType() is BinaryPrimitive; callers test that first, so
// the 0 for other types is never written or compared.
std::uint8_t primitiveType(MemberType type) {
    switch (type) {
        case MemberType::Bool: return PrimBoolean;
        case MemberType::Int32: return PrimInt32;
        case MemberType::Int64: return PrimInt64;
        case MemberType::Float: return PrimSingle;
        case MemberType::Double: return PrimDouble;
        default: return 0;
    }
}

// The class name a member's type info carries: the record's, with "[]" for an array of them.
std::string memberClassName(const MemberSchema& member) {
    // Dereferences member.record, so a Record or RecordArray member must have its schema set. For
    // a record class named "Item" an array member carries "Item[]".
    return member.type == MemberType::RecordArray ? member.record->name + "[]" : member.record->name;
}

// Thrown for malformed data or data this reader does not support. Parser::run() catches it and
// appends the byte position, so the text here needs no offset.
struct Bad {
    std::string why;
};

// Reads the bytes front to back; every read checks the bytes left first.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : data(bytes) {}

    // Cannot wrap below zero, because pos moves forward only after need() has confirmed that the
    // bytes are there.
    std::size_t left() const { return data.size() - pos; }
    bool atEnd() const { return pos == data.size(); }
    std::size_t offset() const { return pos; }

    std::uint8_t u8() {
        need(1);
        return data[pos++];
    }
    // Assembles the value from little-endian bytes, whatever the byte order of the machine: 2C 01
    // 00 00 gives 0x2C + 0x01 * 256 = 300. The work is done in unsigned, so a set top bit is
    // shifted in without signed overflow, and the sign appears only in the final cast.
    std::int32_t i32() {
        need(4);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v |= std::uint32_t{data[pos + k]} << (8 * k);
        pos += 4;
        return static_cast<std::int32_t>(v);
    }
    std::int64_t i64() {
        need(8);
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < 8; ++k) v |= std::uint64_t{data[pos + k]} << (8 * k);
        pos += 8;
        return static_cast<std::int64_t>(v);
    }
    // Reinterprets the four bytes as a float without converting the number, so NaN and infinity
    // patterns get through as values too.
    float f32() { return std::bit_cast<float>(static_cast<std::uint32_t>(i32())); }
    double f64() { return std::bit_cast<double>(static_cast<std::uint64_t>(i64())); }

    // Reads a length prefix of seven bits per byte, lowest group first, where a set high bit means
    // another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. The length
    // counts bytes, not characters, and an empty string is a single 00.
    std::string text() {
        std::uint32_t length = 0;
        for (int k = 0;; ++k) {
            if (k == 5) throw Bad{"a string length runs over five bytes"};
            const std::uint8_t b = u8();
            length |= std::uint32_t{b & 0x7Fu} << (7 * k);
            // Four bytes have already supplied 28 bits, so the fifth may add only three more,
            // which caps a length at 2147483647. The test also refuses a fifth byte that asks for
            // a sixth.
            if (k == 4 && b > 0x07) throw Bad{"a string length is out of range"};
            if (!(b & 0x80)) break;
        }
        // Must come before the string is built: a large length in a short input is refused here
        // instead of causing an allocation or a read past the end.
        need(length);
        std::string s(reinterpret_cast<const char*>(data.data() + pos), length);
        pos += length;
        if (!utf8::valid(s)) throw Bad{"a string is not valid UTF-8"};
        return s;
    }

    // A count the bytes left can hold (each counted item takes at least `itemBytes`).
    std::size_t count(std::int32_t n, std::size_t itemBytes, std::size_t cap, const char* what) {
        if (n < 0) throw Bad{std::string("a negative ") + what};
        const auto size = static_cast<std::size_t>(n);
        if (size > cap) throw Bad{std::string("too many ") + what};
        // Divides the bytes left rather than multiplying the count, so the test cannot overflow.
        // An itemBytes of 0 turns it off, for items that take no bytes of their own.
        if (itemBytes && size > left() / itemBytes) throw Bad{std::string("more ") + what + " than bytes left"};
        return size;
    }

private:
    // Throws before anything is consumed, so the reported offset is where the read that did not
    // fit began.
    void need(std::size_t n) {
        if (left() < n) throw Bad{"the data ends inside a record"};
    }

    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

// Holds the state of a single parse; run() is meant to be called once. Nested objects appear in
// the slots as references rather than inline, so the parser needs no recursion however deep the
// graph is.
class Parser {
public:
    // The bytes, the schemas and the graph are used by reference or pointer and must outlive the
    // parser.
    Parser(std::span<const std::uint8_t> bytes, const ClassSchema* root, Graph& into)
        : in(bytes), totalBytes(bytes.size()), rootSchema(root), graph(into) {
        collectKnown(root);
    }

    // Turns the two internal exceptions into an error kind with a message. Other exceptions, such
    // as a failed allocation, pass through to the caller. After an error the graph may hold the
    // objects read so far, so only a successful result makes it usable.
    ParseResult run() {
        ParseResult result;
        try {
            header();
            records();
            finishChecks();
        } catch (const Bad& bad) {
            result.kind = ErrorKind::Format;
            result.error = bad.why + " (at byte " + std::to_string(in.offset()) + ")";
            return result;
        } catch (const TypeMismatch& mismatch) {
            result.kind = ErrorKind::Type;
            result.error = mismatch.why;
        }
        return result;
    }

private:
    // Thrown when the data holds something other than what the caller asked for. It is kept apart
    // from Bad so that run() can report ErrorKind::Type rather than ErrorKind::Format.
    struct TypeMismatch {
        std::string why;
    };
    // A reference met while reading, with what its slot demands. The target may come later in the
    // data, so the test waits for finishChecks(). A null schema means that the kind alone is
    // compared.
    struct Expected {
        std::int32_t id;
        Object::Kind kind;
        const ClassSchema* schema;
    };

    // Gathers the root schema and every schema reachable through its members, by class name. With
    // a null root nothing is known, so any class record would be refused.
    void collectKnown(const ClassSchema* root) {
        std::vector<const ClassSchema*> todo;
        if (root) todo.push_back(root);
        while (!todo.empty()) {
            const ClassSchema* s = todo.back();
            todo.pop_back();
            // A name already present is not walked again, which ends the loop for schemas that
            // refer to each other or to themselves. If two schemas share a name, the first one
            // reached is kept.
            if (!known.emplace(s->name, s).second) continue;
            for (const MemberSchema& m : s->members)
                if (m.record) todo.push_back(m.record);
        }
    }

    // Reads 17 bytes: the record type and four integers. Only version 1.0 is accepted, and a root
    // id of 0 stands for a null graph.
    void header() {
        if (in.u8() != SerializedStreamHeader) throw Bad{"no header record"};
        rootId = in.i32();
        in.i32();  // header id
        const std::int32_t major = in.i32();
        const std::int32_t minor = in.i32();
        if (major != 1 || minor != 0) throw Bad{"an unknown format version"};
    }

    // Object and library ids share one number space, so both maps are consulted. Inline strings
    // come through here as well, which makes them reachable by later references.
    void newObject(std::int32_t id, Object object) {
        if (id == 0) throw Bad{"an object id of 0"};
        if (libraries.contains(id) || !graph.objects.emplace(id, std::move(object)).second)
            throw Bad{"the object id " + std::to_string(id) + " is used twice"};
    }

    const ClassSchema& knownClass(const std::string& name) {
        auto it = known.find(name);
        if (it == known.end()) throw Bad{"the class '" + name + "' is not one this reader knows"};
        return *it->second;
    }

    // A library must be defined earlier in the data than the class that names it, and its text
    // must equal the schema's library name exactly.
    void expectLibrary(std::int32_t id, const std::string& name) {
        auto it = libraries.find(id);
        if (it == libraries.end())
            throw Bad{"a class names the library id " + std::to_string(id) + " before it is defined"};
        if (it->second != name) throw Bad{"the library '" + it->second + "' is not '" + name + "'"};
    }

    void records() {
        bool first = true;
        for (;;) {
            if (in.atEnd()) throw Bad{"no closing record"};
            const std::uint8_t type = in.u8();
            // Library records may precede the root, so they do not use up the first-object check.
            // An end record does not either, which lets a null graph consist of header and end
            // alone.
            if (type != BinaryLibrary && type != MessageEnd && first) {
                first = false;
                firstObjectRecord(type);
            }
            switch (type) {
                case BinaryLibrary: library(); break;
                case ClassWithMembersAndTypes: classWithMembers(); break;
                case ClassWithId: classWithId(); break;
                case BinaryObjectString: {
                    const std::int32_t id = in.i32();
                    Object s;
                    s.kind = Object::Kind::String;
                    s.text = in.text();
                    newObject(id, std::move(s));
                    break;
                }
                case ArraySingleString: stringArray(); break;
                case BinaryArray: recordArray(); break;
                case MessageEnd:
                    // The closing record must be the last byte; otherwise data appended to a valid
                    // graph would go unnoticed.
                    if (!in.atEnd()) throw Bad{"bytes after the closing record"};
                    return;
                default: throw Bad{"the record type " + std::to_string(type) + " is not one this reader knows"};
            }
        }
    }

    // The root must be the first object: a class record of the requested class, or a string
    // when no class was asked for. Anything else known is a type error.
    void firstObjectRecord(std::uint8_t type) {
        // Root id 0 promises an empty graph, so any object record contradicts the header.
        // finishChecks() relies on this when it returns early for a null root.
        if (rootId == 0) throw Bad{"objects after a null root"};
        if (!rootSchema) {
            if (type != BinaryObjectString) throw TypeMismatch{"the graph does not hold a string"};
            return;
        }
        if (type == BinaryObjectString) throw TypeMismatch{"the graph holds a string, not " + rootSchema->name};
        if (type == ArraySingleString || type == BinaryArray)
            throw TypeMismatch{"the graph holds an array, not " + rootSchema->name};
    }

    void library() {
        const std::int32_t id = in.i32();
        std::string name = in.text();
        // The same shared number space as in newObject(), seen from the library side: an id
        // already taken by an object is refused too.
        if (id == 0 || graph.objects.contains(id) || !libraries.emplace(id, std::move(name)).second)
            throw Bad{"the library id " + std::to_string(id) + " is used twice"};
    }

    // Reads a full class description followed by the values of its first object. The layout is
    // fixed: object id, class name, member count, all names, all type codes, extra type info for
    // members that have it, library id, values.
    void classWithMembers() {
        const std::int32_t id = in.i32();
        const std::string name = in.text();
        const ClassSchema& schema = knownClass(name);
        // Reports another known class as a type mismatch before its members are read. The schema
        // is compared by address, so the root must be the very ClassSchema object passed in, not
        // an equal copy. rootSchema is not null here, since firstObjectRecord() has already
        // refused a class record when a string was wanted.
        if (graph.objects.empty() && id == rootId && &schema != rootSchema)
            throw TypeMismatch{"the graph holds " + name + ", not " + rootSchema->name};
        // The integer is read before count() runs, so the bytes left are measured after it. Each
        // member needs at least one byte for its name.
        const std::size_t count = in.count(in.i32(), 1, 1024, "members");
        if (count != schema.members.size())
            throw Bad{"the class '" + name + "' has other members than this reader knows"};
        for (const MemberSchema& m : schema.members)
            if (in.text() != m.name) throw Bad{"the class '" + name + "' has other members than this reader knows"};
        std::vector<std::uint8_t> types(count);
        for (std::size_t k = 0; k < count; ++k) {
            types[k] = in.u8();
            if (types[k] != binaryType(schema.members[k].type))
                throw Bad{"the member '" + schema.members[k].name + "' of '" + name + "' has another type"};
        }
        // A second pass is needed because all type codes come before the first piece of extra
        // info. Primitive members add one code, record and record array members add a class name
        // and library id, and strings and string arrays add nothing.
        for (std::size_t k = 0; k < count; ++k) {
            const MemberSchema& m = schema.members[k];
            if (types[k] == BinaryPrimitive) {
                if (in.u8() != primitiveType(m.type))
                    throw Bad{"the member '" + m.name + "' of '" + name + "' has another type"};
            } else if (types[k] == BinaryClass) {
                const std::string className = in.text();
                const std::int32_t lib = in.i32();
                if (className != memberClassName(m))
                    throw Bad{"the member '" + m.name + "' of '" + name + "' has another class"};
                expectLibrary(lib, m.record->library);
            }
        }
        expectLibrary(in.i32(), schema.library);
        // Files the description under the id of this first object; later ClassWithId records name
        // that id instead of repeating the description.
        metadata.emplace(id, &schema);
        members(id, schema);
    }

    // An object of a class described earlier: its own id, the id of the object that carried the
    // description, then the values straight away.
    void classWithId() {
        const std::int32_t id = in.i32();
        const std::int32_t meta = in.i32();
        auto it = metadata.find(meta);
        if (it == metadata.end()) throw Bad{"a class refers to the undescribed class record " + std::to_string(meta)};
        if (graph.objects.empty() && id == rootId && it->second != rootSchema)
            throw TypeMismatch{"the graph holds " + it->second->name + ", not " + rootSchema->name};
        members(id, *it->second);
    }

    // A string slot: inline string, reference to one, or null.
    Value stringSlot() {
        Value v;
        const std::uint8_t type = in.u8();
        if (type == BinaryObjectString) {
            const std::int32_t id = in.i32();
            v.kind = Value::Kind::String;
            v.text = in.text();
            // The text is kept both in the slot and as an object of its own, so a later slot can
            // refer to the same string by id.
            Object s;
            s.kind = Object::Kind::String;
            s.text = v.text;
            newObject(id, std::move(s));
        } else if (type == MemberReference) {
            v.kind = Value::Kind::Reference;
            v.reference = in.i32();
            expected.push_back({v.reference, Object::Kind::String, nullptr});
        } else if (type != ObjectNull) {
            throw Bad{"a string slot holds the record type " + std::to_string(type)};
        }
        return v;
    }

    // A slot for a record or an array, which may hold only a reference or null. The target's kind
    // and schema are noted for finishChecks(), not tested here.
    Value referenceSlot(Object::Kind kind, const ClassSchema* schema) {
        Value v;
        const std::uint8_t type = in.u8();
        if (type == MemberReference) {
            v.kind = Value::Kind::Reference;
            v.reference = in.i32();
            expected.push_back({v.reference, kind, schema});
        } else if (type != ObjectNull) {
            throw Bad{"an object slot holds the record type " + std::to_string(type)};
        }
        return v;
    }

    // Reads one value per schema member, in schema order, so values[k] belongs to
    // schema.members[k]. The object is registered only after its values, so inline strings enter
    // the graph before the object that holds them.
    void members(std::int32_t id, const ClassSchema& schema) {
        Object object;
        object.kind = Object::Kind::Record;
        object.schema = &schema;
        object.values.reserve(schema.members.size());
        for (const MemberSchema& m : schema.members) {
            Value v;
            switch (m.type) {
                case MemberType::Bool: {
                    const std::uint8_t b = in.u8();
                    // Only 0 and 1 are accepted, so a misaligned read is more likely to be noticed
                    // here than passed on as true.
                    if (b > 1) throw Bad{"a bool member holds " + std::to_string(b)};
                    v.kind = Value::Kind::Bool;
                    v.boolean = b == 1;
                    break;
                }
                case MemberType::Int32:
                    v.kind = Value::Kind::Int;
                    v.integer = in.i32();
                    break;
                case MemberType::Int64:
                    v.kind = Value::Kind::Int;
                    v.integer = in.i64();
                    break;
                case MemberType::Float:
                    v.kind = Value::Kind::Float;
                    // A 32-bit float widens exactly into the stored number.
                    v.number = in.f32();
                    break;
                case MemberType::Double:
                    v.kind = Value::Kind::Float;
                    v.number = in.f64();
                    break;
                case MemberType::String: v = stringSlot(); break;
                case MemberType::StringArray: v = referenceSlot(Object::Kind::StringArray, nullptr); break;
                case MemberType::Record: v = referenceSlot(Object::Kind::Record, m.record); break;
                case MemberType::RecordArray: v = referenceSlot(Object::Kind::RecordArray, m.record); break;
            }
            object.values.push_back(std::move(v));
        }
        newObject(id, std::move(object));
    }

    // The length an array declares, bounded on its own and together with every array before it: a
    // run of nulls fills many elements from a few bytes, so the bytes left alone do not bound what
    // the arrays of one file would build.
    std::size_t arrayLength(std::int32_t declared) {
        const std::size_t length = in.count(declared, 1, maxArrayLength, "array elements");
        // The sum runs over all arrays of the parse. In data of 200 bytes, a first array of 120
        // elements passes, but a second one of 120 brings the sum to 240 and is refused before its
        // elements are reserved.
        declaredElements += length;
        if (declaredElements > totalBytes || declaredElements > maxTotalElements)
            throw Bad{"the arrays declare more elements than the data can hold"};
        return length;
    }

    // Elements of an array: `one` reads a non-null element; null runs fill with Null values.
    template <class One>
    void elements(Object& array, std::size_t length, One&& one) {
        array.values.reserve(length);
        while (array.values.size() < length) {
            const std::uint8_t type = in.u8();
            std::size_t nulls = 0;
            if (type == ObjectNull) {
                nulls = 1;
            } else if (type == ObjectNullMultiple256) {
                nulls = in.u8();
            } else if (type == ObjectNullMultiple) {
                // A run of nulls takes no bytes per element, hence the item size of 0; the cap
                // still applies, and the room left in the array is tested below.
                nulls = in.count(in.i32(), 0, maxArrayLength, "nulls");
            } else {
                array.values.push_back(one(type));
                continue;
            }
            // A run of 0 would add nothing, and a run past the end would overfill the array. With
            // length 10 and 7 elements read, a run of 3 completes it and a run of 4 is refused.
            // The subtraction cannot wrap, as the loop runs only while the array is short.
            if (nulls == 0 || nulls > length - array.values.size()) throw Bad{"a run of nulls does not fit its array"};
            array.values.resize(array.values.size() + nulls);
        }
    }

    void stringArray() {
        const std::int32_t id = in.i32();
        const std::size_t length = arrayLength(in.i32());
        Object array;
        array.kind = Object::Kind::StringArray;
        // Treats inline strings and references as stringSlot() does, but never sees a null record,
        // because elements() has already handled those.
        elements(array, length, [this](std::uint8_t type) {
            Value v;
            if (type == BinaryObjectString) {
                const std::int32_t sid = in.i32();
                v.kind = Value::Kind::String;
                v.text = in.text();
                Object s;
                s.kind = Object::Kind::String;
                s.text = v.text;
                newObject(sid, std::move(s));
            } else if (type == MemberReference) {
                v.kind = Value::Kind::Reference;
                v.reference = in.i32();
                expected.push_back({v.reference, Object::Kind::String, nullptr});
            } else {
                throw Bad{"a string array holds the record type " + std::to_string(type)};
            }
            return v;
        });
        newObject(id, std::move(array));
    }

    // Reads an array whose elements are references or nulls; the records themselves come as
    // separate records. The shape byte and rank admit only a plain one-dimensional array.
    void recordArray() {
        const std::int32_t id = in.i32();
        if (in.u8() != 0) throw Bad{"an array that is not single"};
        if (in.i32() != 1) throw Bad{"an array of another rank than 1"};
        const std::size_t length = arrayLength(in.i32());
        if (in.u8() != BinaryClass) throw Bad{"an array of something other than records"};
        const ClassSchema& element = knownClass(in.text());
        expectLibrary(in.i32(), element.library);
        Object array;
        array.kind = Object::Kind::RecordArray;
        // The element schema is stored on the array too, so a reference to it from a RecordArray
        // member can be checked for the right element class.
        array.schema = &element;
        elements(array, length, [this, &element](std::uint8_t type) {
            if (type != MemberReference) throw Bad{"a record array holds the record type " + std::to_string(type)};
            Value v;
            v.kind = Value::Kind::Reference;
            v.reference = in.i32();
            expected.push_back({v.reference, Object::Kind::Record, &element});
            return v;
        });
        newObject(id, std::move(array));
    }

    // Runs once all records are in, since references may point forward. The order matters:
    // noCycles() looks targets up with at(), which is sound only after every expected reference
    // has been found in the graph.
    void finishChecks() {
        if (rootId == 0) {
            graph.root = Value{};
            return;
        }
        const Object* root = graph.find(rootId);
        if (!root) throw Bad{"the root object is missing"};
        if (!rootSchema && root->kind != Object::Kind::String) throw TypeMismatch{"the graph does not hold a string"};
        if (rootSchema && (root->kind != Object::Kind::Record || root->schema != rootSchema))
            throw TypeMismatch{"the graph's root is not " + rootSchema->name};
        graph.root.kind = Value::Kind::Reference;
        graph.root.reference = rootId;
        for (const Expected& e : expected) {
            const Object* target = graph.find(e.id);
            if (!target) throw Bad{"a reference to the missing object " + std::to_string(e.id)};
            // Schemas are compared by address, which works because objects and expectations both
            // take theirs from the set reachable from the root schema.
            if (target->kind != e.kind || (e.schema && target->schema != e.schema))
                throw Bad{"a reference to object " + std::to_string(e.id) + " of another kind"};
        }
        noCycles();
    }

    // Depth-first over the references, with a stack of our own (no recursion on nesting).
    void noCycles() {
        // Open marks objects on the current path, Done those fully explored. If A refers to B and
        // B back to A, A is still Open when B reaches it, and the graph is refused. An object
        // shared by two holders is Done at the second visit and is allowed.
        enum : std::uint8_t { Unseen = 0, Open = 1, Done = 2 };
        struct Frame {
            Object* object;
            std::size_t next;
        };
        std::vector<Frame> stack;
        for (auto& [start, object] : graph.objects) {
            if (object.mark != Unseen) continue;
            object.mark = Open;
            stack.push_back({&object, 0});
            while (!stack.empty()) {
                Frame& top = stack.back();
                if (top.next == top.object->values.size()) {
                    top.object->mark = Done;
                    stack.pop_back();
                    continue;
                }
                // The position advances before any descent, so when the target is finished its
                // holder resumes at the next value. The value lives in the object, not in the
                // stack.
                const Value& v = top.object->values[top.next++];
                if (v.kind != Value::Kind::Reference) continue;
                Object& target = graph.objects.at(v.reference);
                if (target.mark == Open) throw Bad{"the object " + std::to_string(v.reference) + " holds itself"};
                if (target.mark == Unseen) {
                    target.mark = Open;
                    // May move the stack's storage, after which `top` is dangling; it must not be
                    // used again in this pass.
                    stack.push_back({&target, 0});
                }
            }
        }
    }

    Input in;
    std::size_t totalBytes;
    std::size_t declaredElements = 0;
    // Null means that the caller wants a graph whose root is a string.
    const ClassSchema* rootSchema;
    Graph& graph;
    std::int32_t rootId = 0;
    std::unordered_map<std::string, const ClassSchema*> known;
    std::unordered_map<std::int32_t, std::string> libraries;
    // Maps the id of the object that carried a class description to its schema.
    std::unordered_map<std::int32_t, const ClassSchema*> metadata;
    std::vector<Expected> expected;
};

}  // namespace

const Object* Graph::find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

// Gives the text of an inline string or of a string one reference away. A null, a value of another
// kind and a reference to something else all give nullopt.
std::optional<std::string> Graph::stringOf(const Value& value) const {
    if (value.kind == Value::Kind::String) return value.text;
    if (value.kind != Value::Kind::Reference) return std::nullopt;
    const Object* o = find(value.reference);
    if (!o || o->kind != Object::Kind::String) return std::nullopt;
    return o->text;
}

// Clears the graph first, so no object of an earlier parse survives, even on failure. The objects
// read point at the caller's schemas, which must therefore outlive the graph.
ParseResult parse(std::span<const std::uint8_t> bytes, const ClassSchema* root, Graph& graph) {
    graph = Graph{};
    graph.objects.reserve(bytes.size() / 24 + 8);  // about one object per string of the cache
    return Parser(bytes, root, graph).run();
}

// ---- writer --------------------------------------------------------------------------------------

void Writer::int32(std::int32_t v) {
    // Works on the unsigned bits and writes the lowest byte first, matching Input::i32(): 300
    // becomes 2C 01 00 00.
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) byte(static_cast<std::uint8_t>(u >> (8 * k)));
}

void Writer::int64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int k = 0; k < 8; ++k) byte(static_cast<std::uint8_t>(u >> (8 * k)));
}

void Writer::float32(float v) { int32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }

void Writer::float64(double v) { int64(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v))); }

// Counterpart of Input::text(). For 300 bytes the low seven bits are 0x2C, written as AC because
// more follows, then 300 >> 7 = 2 is written as 02. The do-while makes an empty string still write
// its single 00.
void Writer::lengthPrefixed(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        byte(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
}

void Writer::stringRecord(std::string_view s, std::int32_t id) {
    byte(BinaryObjectString);
    // An id of 0 asks for a fresh one, since the parser refuses 0 as an object id.
    int32(id ? id : newId());
    lengthPrefixed(s);
}

void Writer::reference(std::int32_t id) {
    byte(MemberReference);
    int32(id);
}

// Returns the id of a library, writing its record at the first use. As it may put bytes into the
// output, it must not be called while another record is half written.
std::int32_t Writer::library(const std::string& name) {
    auto it = libraries.find(name);
    if (it != libraries.end()) return it->second;
    const std::int32_t id = newId();
    libraries.emplace(name, id);
    byte(BinaryLibrary);
    int32(id);
    lengthPrefixed(name);
    return id;
}

// Writes everything of a class record up to its member values; the caller must follow with the
// values in schema order. The full description goes out once per schema address, and later objects
// name the id of the first.
void Writer::classHeader(const ClassSchema& schema, std::int32_t id) {
    if (auto it = classIds.find(&schema); it != classIds.end()) {
        byte(ClassWithId);
        int32(id);
        int32(it->second);
        return;
    }
    // Every library the record names comes first.
    const std::int32_t own = library(schema.library);
    std::vector<std::int32_t> memberLibraries;
    // Members without a schema get 0, which keeps this list in step with schema.members; that 0 is
    // never written.
    for (const MemberSchema& m : schema.members) memberLibraries.push_back(m.record ? library(m.record->library) : 0);
    classIds.emplace(&schema, id);
    byte(ClassWithMembersAndTypes);
    int32(id);
    lengthPrefixed(schema.name);
    int32(static_cast<std::int32_t>(schema.members.size()));
    for (const MemberSchema& m : schema.members) lengthPrefixed(m.name);
    for (const MemberSchema& m : schema.members) byte(binaryType(m.type));
    for (std::size_t k = 0; k < schema.members.size(); ++k) {
        const MemberSchema& m = schema.members[k];
        if (binaryType(m.type) == BinaryPrimitive) {
            byte(primitiveType(m.type));
        } else if (m.record) {
            lengthPrefixed(memberClassName(m));
            int32(memberLibraries[k]);
        }
    }
    int32(own);
}

// Writes each item as a new inline string with its own id, so equal texts are repeated and an
// empty item stays an empty string, not a null.
void Writer::stringArray(std::int32_t id, const std::vector<std::string>& items) {
    byte(ArraySingleString);
    int32(id);
    int32(static_cast<std::int32_t>(items.size()));
    for (const std::string& item : items) stringRecord(item);
}

// Writes only the header: the caller must follow with records for exactly `length` elements. The
// library comes first, because its record may not fall inside the array's.
void Writer::recordArrayHeader(const ClassSchema& element, std::int32_t id, std::size_t length) {
    const std::int32_t lib = library(element.library);
    byte(BinaryArray);
    int32(id);
    byte(0);   // single
    int32(1);  // rank
    int32(static_cast<std::int32_t>(length));
    byte(BinaryClass);
    lengthPrefixed(element.name);
    int32(lib);
}

// Writes the header, has `root` write the object under the id it is given, then drains the queue.
// That id must be used for the root record, as the header already names it.
std::vector<std::uint8_t> Writer::finish(const std::function<void(Writer&, std::int32_t)>& root) {
    bytes.clear();
    const std::int32_t rootId = newId();
    byte(SerializedStreamHeader);
    int32(rootId);
    int32(-1);
    int32(1);
    int32(0);
    root(*this, rootId);
    while (!pending.empty()) {
        // Taken off the queue before it runs, because the callback receives the writer and may
        // queue further work, which the loop then picks up in order.
        std::function<void(Writer&)> next = std::move(pending.front());
        pending.pop_front();
        next(*this);
    }
    byte(MessageEnd);
    return std::move(bytes);
}

std::vector<std::uint8_t> Writer::finishNull() {
    bytes.clear();
    // Drops queued objects, since a null graph may contain none.
    pending.clear();
    byte(SerializedStreamHeader);
    int32(0);  // a null root: the header names no object
    int32(-1);
    int32(1);
    int32(0);
    byte(MessageEnd);
    return std::move(bytes);
}

std::vector<std::uint8_t> writeString(const std::optional<std::string>& text) {
    Writer writer;
    if (!text) return writer.finishNull();
    // The string takes the root id from the header, so the reader finds it as the root object.
    return writer.finish([&text](Writer& w, std::int32_t rootId) { w.stringRecord(*text, rootId); });
}

// Returns nullopt for malformed data, for a graph of another type and for a null graph alike. A
// null graph parses without error but is then reported as ErrorKind::Type, so the caller has to
// look at `result` to tell these cases apart.
std::optional<std::string> readString(std::span<const std::uint8_t> bytes, ParseResult* result) {
    Graph graph;
    ParseResult parsed = parse(bytes, nullptr, graph);
    std::optional<std::string> text;
    if (parsed.ok()) {
        text = graph.stringOf(graph.root);
        if (!text) {
            parsed.kind = ErrorKind::Type;
            parsed.error = "the graph holds no string";
        }
    }
    if (result) *result = std::move(parsed);
    return text;
}

}  // namespace engine::nrbf
