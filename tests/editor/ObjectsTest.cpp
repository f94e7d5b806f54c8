// Objects of the simulated editor through its exported functions: defaults of new objects, field round
// trips, refusals, containers and destruction.
#include <cstring>
#include <vector>

#include "editor/EditorFixture.h"

namespace harnix::test {
namespace {

// The part of a record that the track, text, pad and via queries exchange in the same order. The
// member order matters, since FieldsRoundTripInTheRowsOrder fills the struct from a plain brace
// list; moving a member would put its values into other fields.
struct CommonFields {
  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 0;
  int32_t net = 0;
  uint8_t primByte = 0;
  uint32_t primWord = 0;
  // Compares the members one by one, so a field added here is covered by the round trip check
  // without further work.
  bool operator==(const CommonFields&) const = default;
};

// Serves as source and target of an exchange: mode 1 fills it from the object, modes 0 and 2 store
// it. A write sends the whole struct, so storing one that was not read first puts its zeros, such
// as width 0, into the track. Query returns 0 when done and 1 when refused.
struct TrackFields {
  CommonFields c;
  int32_t x = 0, y = 0, x2 = 0, y2 = 0, width = 0, aux1 = 0, aux2 = 0, aux3 = 0;
  int32_t Query(uint8_t mode, int32_t h) {
    return PcbApi_QueryTrack(mode, h, &c.flags, &c.tag, &c.layer, &c.net, &c.primByte, &c.primWord, &x, &y, &x2, &y2,
                             &width, &aux1, &aux2, &aux3);
  }
};

// The text travels as a bare pointer without a length, so the buffer has to be the 256 bytes of
// Text256.
struct TextFields {
  CommonFields c;
  int32_t x = 0, y = 0, size = 0, style = 0;
  double rotation = 0;
  uint8_t mirrored = 0;
  Text256 text;
  int32_t lineWidth = 0, aux2 = 0, aux3 = 0;
  int32_t Query(uint8_t mode, int32_t h) {
    return PcbApi_QueryText(mode, h, &c.flags, &c.tag, &c.layer, &c.net, &c.primByte, &c.primWord, &x, &y, &size,
                            &style, &rotation, &mirrored, text.s, &lineWidth, &aux2, &aux3);
  }
};

// Holds three sizes with their shapes: tx, ty and ts for the top, mx, my and ms for the middle,
// bx, by and bs for the bottom. The call takes the three shapes after the hole, not beside their
// sizes.
struct PadFields {
  CommonFields c;
  int32_t x = 0, y = 0, tx = 0, ty = 0, mx = 0, my = 0, bx = 0, by = 0, hole = 0;
  uint8_t ts = 0, ms = 0, bs = 0;
  Text256 name;
  uint8_t padByte = 0, plated = 0;
  double rotation = 0;
  int32_t Query(uint8_t mode, int32_t h) {
    return PcbApi_QueryPad(mode, h, &c.flags, &c.tag, &c.layer, &c.net, &c.primByte, &c.primWord, &x, &y, &tx, &ty,
                           &mx, &my, &bx, &by, &hole, &ts, &ms, &bs, name.s, &padByte, &plated, &rotation);
  }
};

struct ViaFields {
  CommonFields c;
  int32_t x = 0, y = 0, size = 0, hole = 0;
  uint8_t low = 0, high = 0;
  int32_t Query(uint8_t mode, int32_t h) {
    return PcbApi_QueryVia(mode, h, &c.flags, &c.tag, &c.layer, &c.net, &c.primByte, &c.primWord, &x, &y, &size,
                           &hole, &low, &high);
  }
};

using ObjectsTest = EditorTest;

// What a designer gets when placing a new object: sizes a real editor would choose, never zeros.
TEST_F(ObjectsTest, NewObjectsHoldTheEditorsDefaults) {
  TrackFields track;
  ASSERT_EQ(track.Query(1, PcbApi_CreateObject(4)), 0);
  EXPECT_EQ(track.width, 100000);
  EXPECT_EQ(track.c.layer, 1);

  TextFields text;
  ASSERT_EQ(text.Query(1, PcbApi_CreateObject(5)), 0);
  EXPECT_EQ(text.size, 600000);
  EXPECT_EQ(text.lineWidth, 100000);
  EXPECT_EQ(text.c.layer, 33);
  // Checks that a new text has some content and leaves the wording open.
  EXPECT_FALSE(text.text.str().empty());

  PadFields pad;
  ASSERT_EQ(pad.Query(1, PcbApi_CreateObject(2)), 0);
  EXPECT_EQ(pad.tx, 600000);
  EXPECT_EQ(pad.by, 600000);
  EXPECT_EQ(pad.hole, 300000);
  EXPECT_EQ(pad.ts, 1);
  EXPECT_EQ(pad.plated, 1);
  EXPECT_EQ(pad.c.layer, 74);

  ViaFields via;
  ASSERT_EQ(via.Query(1, PcbApi_CreateObject(3)), 0);
  EXPECT_EQ(via.size, 500000);
  EXPECT_EQ(via.hole, 280000);
  EXPECT_EQ(via.low, 1);
  EXPECT_EQ(via.high, 32);

  // The object id carries the kind in its low 7 bits; unknown kinds make nothing.
  for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21}) {
    // The handle and the object id are different numbers: the handle names the object in calls,
    // the id is asked for with it. The mask drops the id's upper bits, about which nothing is
    // claimed here.
    const int32_t h = PcbApi_CreateObject(static_cast<uint8_t>(kind));
    ASSERT_NE(h, 0) << kind;
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(h) & 0x7F, kind);
  }
  // The values sit at the edges of the accepted kinds: 0 below 1, 16 and 20 at both ends of the
  // gap before 21, 22 just above it, and 255 as the largest a byte holds.
  for (int kind : {0, 16, 20, 22, 100, 255}) EXPECT_EQ(PcbApi_CreateObject(static_cast<uint8_t>(kind)), 0) << kind;
  EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(0), 0);
  // A board is a live handle but answers 0 like the null handle, so an id of 0 does not prove that
  // a handle is dead.
  EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(board), 0);
}

TEST_F(ObjectsTest, FieldsRoundTripInTheRowsOrder) {
  const int32_t t = PcbApi_CreateObject(4);
  TrackFields w;
  // The values differ from each other so that two swapped arguments show. They also test width and
  // sign: 0x1234 needs both bytes, -7 a signed field, and 0xDEADBEEF the top bit of an unsigned
  // word.
  w.c = {0x1234, -7, 5, 42, 9, 0xDEADBEEF};
  w.x = -100, w.y = 200, w.x2 = 300, w.y2 = -400, w.width = 55, w.aux1 = 1, w.aux2 = 2, w.aux3 = 3;
  ASSERT_EQ(w.Query(0, t), 0);
  TrackFields r;
  ASSERT_EQ(r.Query(1, t), 0);
  EXPECT_TRUE(r.c == w.c);
  EXPECT_EQ(std::vector<int32_t>({r.x, r.y, r.x2, r.y2, r.width, r.aux1, r.aux2, r.aux3}),
            std::vector<int32_t>({-100, 200, 300, -400, 55, 1, 2, 3}));

  // The base query sees the same common record, with PrimWord before PrimByte.
  CommonFields base;
  ASSERT_EQ(PcbApi_QueryPrimitive(1, t, &base.flags, &base.tag, &base.layer, &base.net, &base.primWord, &base.primByte), 0);
  EXPECT_EQ(base.primWord, 0xDEADBEEFu);
  EXPECT_EQ(base.primByte, 9);

  uint8_t bf2 = 0xA5;
  uint16_t bf3 = 0x0006;
  // One field is written with mode 0 and the other with mode 2, as both modes store. The variables
  // are cleared before the read, so a call that returned nothing could not pass on the old values.
  ASSERT_EQ(PcbApi_GetObjectBitField2(0, t, &bf2), 0);
  ASSERT_EQ(PcbApi_GetObjectBitField3(2, t, &bf3), 0);
  bf2 = 0, bf3 = 0;
  PcbApi_GetObjectBitField2(1, t, &bf2);
  PcbApi_GetObjectBitField3(1, t, &bf3);
  EXPECT_EQ(bf2, 0xA5);
  EXPECT_EQ(bf3, 0x0006);

  const int32_t p = PcbApi_CreateObject(2);
  PadFields pw;
  pw.x = 1, pw.y = 2, pw.tx = 3, pw.ty = 4, pw.mx = 5, pw.my = 6, pw.bx = 7, pw.by = 8, pw.hole = 9;
  // The three shapes differ so that a mixed up set is noticed. The rotation 45.5 has an exact
  // binary form, which lets the test compare it with plain equality.
  pw.ts = 2, pw.ms = 1, pw.bs = 3, pw.padByte = 11, pw.plated = 0, pw.rotation = 45.5;
  std::strcpy(pw.name.s, "A12");
  ASSERT_EQ(pw.Query(2, p), 0);
  PadFields pr;
  ASSERT_EQ(pr.Query(1, p), 0);
  EXPECT_EQ(std::vector<int32_t>({pr.x, pr.y, pr.tx, pr.ty, pr.mx, pr.my, pr.bx, pr.by, pr.hole, pr.ts, pr.ms, pr.bs,
                                  pr.padByte, pr.plated}),
            std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 1, 3, 11, 0}));
  EXPECT_EQ(pr.name.str(), "A12");
  EXPECT_EQ(pr.rotation, 45.5);

  // Without a full stack a pad answers the top, middle or bottom set for a layer.
  int32_t xs = 0, ys = 0;
  uint8_t shape = 0;
  // With the sizes written above, layer 1 gives the top set 3 x 4, layer 7 the middle set 5 x 6,
  // and layer 32 the bottom shape 3. Layers 0 and 33 lie just outside the range and are refused.
  ASSERT_EQ(PcbApi_QueryPadOrViaSizeOnLayer(p, 1, &xs, &ys), 0);
  EXPECT_EQ(std::pair(xs, ys), std::pair(3, 4));
  PcbApi_QueryPadOrViaSizeOnLayer(p, 7, &xs, &ys);
  EXPECT_EQ(std::pair(xs, ys), std::pair(5, 6));
  PcbApi_QueryPadOrViaShapeOnLayer(p, 32, &shape);
  EXPECT_EQ(shape, 3);
  EXPECT_EQ(PcbApi_QueryPadOrViaSizeOnLayer(p, 33, &xs, &ys), 1);
  EXPECT_EQ(PcbApi_QueryPadOrViaSizeOnLayer(p, 0, &xs, &ys), 1);

  // A full stack keeps one entry per signal layer.
  uint8_t mode = 2;
  // The switch to the full stack comes before the layer values, because until then layer 5 would
  // answer with the shared middle set.
  ASSERT_EQ(PcbApi_QueryPadStackMode(0, p, &mode), 0);
  ASSERT_EQ(PcbApi_SetPadSizeOnLayer(p, 5, 70, 80), 0);
  ASSERT_EQ(PcbApi_SetPadShapeOnLayer(p, 5, 9), 0);
  PcbApi_QueryPadOrViaSizeOnLayer(p, 5, &xs, &ys);
  PcbApi_QueryPadOrViaShapeOnLayer(p, 5, &shape);
  EXPECT_EQ(std::tuple(xs, ys, shape), std::tuple(70, 80, uint8_t{9}));
  PcbApi_QueryPadOrViaSizeOnLayer(p, 6, &xs, &ys);
  EXPECT_EQ(std::pair(xs, ys), std::pair(5, 6));  // the stack starts from the middle set
  EXPECT_EQ(PcbApi_SetPadSizeOnLayer(p, 40, 1, 1), 1);

  // The cache of pads and vias: the two mask expansions with their modes, the rest carried.
  for (int32_t h : {p, PcbApi_CreateObject(3)}) {
    uint8_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int32_t v[7] = {10, 20, 30, 40, 50, -60, 70};
    ASSERT_EQ(PcbApi_QueryPadCache(0, h, &b[0], &b[1], &b[2], &v[0], &v[1], &b[3], &v[2], &b[4], &v[3], &b[5], &v[4],
                                   &b[6], &v[5], &b[7]),
              0);
    uint8_t rb[8] = {};
    int32_t rv[7] = {};
    ASSERT_EQ(PcbApi_QueryPadCache(1, h, &rb[0], &rb[1], &rb[2], &rv[0], &rv[1], &rb[3], &rv[2], &rb[4], &rv[3],
                                   &rb[5], &rv[4], &rb[6], &rv[5], &rb[7]),
              0);
    EXPECT_EQ(std::memcmp(b, rb, sizeof b), 0);
    // The call exchanges six words, v[0] to v[5], so the comparison ends there. Over the whole
    // arrays it would fail on the last element, 70 against 0.
    EXPECT_EQ(std::memcmp(v, rv, 6 * sizeof(int32_t)), 0);
  }
  uint8_t unused = 0;
  int32_t unusedWord = 0;
  // A track has no such cache. The arguments can share two variables because the test looks at the
  // return value alone.
  EXPECT_EQ(PcbApi_QueryPadCache(1, t, &unused, &unused, &unused, &unusedWord, &unusedWord, &unused, &unusedWord,
                                 &unused, &unusedWord, &unused, &unusedWord, &unused, &unusedWord, &unused),
            1);
}

TEST_F(ObjectsTest, QueriesRefuseOtherKindsUnknownHandlesAndModes) {
  const int32_t track = PcbApi_CreateObject(4);
  TrackFields tf;
  TextFields xf;
  EXPECT_EQ(xf.Query(1, track), 1);   // a track is no text
  EXPECT_EQ(tf.Query(1, 0), 1);
  EXPECT_EQ(tf.Query(1, board), 1);   // nor is a board
  EXPECT_EQ(tf.Query(1, 999999), 1);
  // The handle is valid and of the right kind here, so the mode is the sole reason for the
  // refusal.
  EXPECT_EQ(tf.Query(3, track), 1);   // no such transfer mode
  ASSERT_EQ(PcbApi_DestroyObject(track), 0);
  EXPECT_EQ(tf.Query(1, track), 1);   // destroyed handles stay dead
  EXPECT_EQ(PcbApi_DestroyObject(track), 1);
  uint8_t bf2 = 0;
  // This call accepts several kinds, so its refusal shows that the handle itself is gone, not just
  // the track view of it.
  EXPECT_EQ(PcbApi_GetObjectBitField2(1, track, &bf2), 1);

  // After a reset a handle names the new editor's object, whatever a query looked up before it.
  const int32_t again = PcbApi_CreateObject(4);
  // Makes the track the last object looked up before the reset, so that a remembered lookup would
  // be caught below.
  ASSERT_EQ(tf.Query(1, again), 0);
  ResetAll();
  // The reset discards the fixture's board too. The member board is not updated here and must not
  // be used in the rest of this test.
  ASSERT_TRUE(SetCurrentBoard(NewBoard()));
  // Handles are expected to count up afresh after the reset, so texts are made until one gets the
  // old track's number. The assertion after the loop makes sure that the number was met and not
  // jumped over.
  int32_t text = 0;
  while (text < again) text = PcbApi_CreateObject(5);
  ASSERT_EQ(text, again);
  EXPECT_EQ(tf.Query(1, again), 1);
  EXPECT_EQ(xf.Query(1, again), 0);
}

// Calls in a row on one handle share the record the first one found, whatever view each takes of it: a
// view of another kind is refused without spoiling the record for the next, and a destroyed iterator's
// handle, given to the next iterator, names no object.
TEST_F(ObjectsTest, CallsInARowOnOneHandleSeeItsOwnRecord) {
  const int32_t pad = PcbApi_CreateObject(2);
  const int32_t track = PcbApi_CreateObject(4);
  TrackFields tf;
  TextFields xf;
  // The steps run in order and go from pad to track and back, so that the remembered record has to
  // change twice. The values 7, 9 and 11 differ to show whose record a write reached.
  struct Step {
    const char* what;
    int32_t handle;
    uint8_t bitField2;  // written, then read back through a second call
  } steps[] = {{"a pad after a refused track view", pad, 7}, {"a track", track, 9}, {"the pad again", pad, 11}};
  for (const Step& st : steps) {
    // Compares two truth values: the track view must succeed for the track and fail for the pad.
    // The failed views come right before the bit field calls, which must still reach the object.
    EXPECT_EQ(tf.Query(1, st.handle) == 0, st.handle == track) << st.what;
    EXPECT_EQ(xf.Query(1, st.handle), 1) << st.what;
    uint8_t v = st.bitField2;
    ASSERT_EQ(PcbApi_GetObjectBitField2(0, st.handle, &v), 0) << st.what;
    v = 0;
    ASSERT_EQ(PcbApi_GetObjectBitField2(1, st.handle, &v), 0) << st.what;
    EXPECT_EQ(v, st.bitField2) << st.what;
  }
  // The pad must hold 11 from the last step, not 7, and the track must have kept its 9 while the
  // pad was written.
  uint8_t v = 0;
  ASSERT_EQ(PcbApi_GetObjectBitField2(1, pad, &v), 0);
  EXPECT_EQ(v, 11);
  ASSERT_EQ(PcbApi_GetObjectBitField2(1, track, &v), 0);
  EXPECT_EQ(v, 9);

  const int32_t it = PcbApi_CreateIterator(board, 0, 0);
  ASSERT_NE(it, 0);
  // Looks the iterator's handle up while it is live, so that any remembered result belongs to the
  // old owner when the number is given out again.
  EXPECT_EQ(PcbApi_GetObjectBitField2(1, it, &v), 1);
  ASSERT_EQ(PcbApi_DestroyIterator(it), 0);
  const int32_t spatial = PcbApi_CreateSpatialIterator(board, -10, -10, 10, 10, 0, 0);
  // The checks below depend on this: with a different number they would say nothing about a reused
  // handle.
  ASSERT_EQ(spatial, it);  // the handle is given again
  EXPECT_EQ(PcbApi_GetObjectBitField2(1, spatial, &v), 1);
  EXPECT_EQ(tf.Query(1, spatial), 1);
  EXPECT_EQ(PcbApi_DestroySpatialIterator(spatial), 0);
}

// A write replaces the stored text, an empty one included; a null buffer leaves it as it is.
TEST_F(ObjectsTest, TextWritesReplaceTheStoredText) {
  const int32_t pad = PcbApi_CreateObject(2);
  const int32_t comp = PcbApi_CreateObject(9);
  // The cases build on each other, since they all write to the same pad and component. "no buffer"
  // expects the "7" of the case before it, so a case cannot be moved or left out without a look at
  // its neighbours.
  struct Case {
    const char* what;
    const char* written;  // nullptr: no buffer given
    std::string expected;
  } cases[] = {
      {"a name", "A12", "A12"},      {"a longer one", "PIN-1234567890-LONG", "PIN-1234567890-LONG"},
      {"a shorter one", "7", "7"},   {"no buffer", nullptr, "7"},
      {"an empty one", "", ""},      {"a name again", "B", "B"},
  };
  for (const auto& c : cases) {
    PadFields w;
    // Reads the pad first, so that the write below hands its other fields back unchanged.
    ASSERT_EQ(w.Query(1, pad), 0);
    if (c.written != nullptr) std::strcpy(w.name.s, c.written);
    // Calls the function directly because PadFields::Query always passes its own buffer and cannot
    // pass null.
    ASSERT_EQ(PcbApi_QueryPad(0, pad, &w.c.flags, &w.c.tag, &w.c.layer, &w.c.net, &w.c.primByte, &w.c.primWord, &w.x,
                              &w.y, &w.tx, &w.ty, &w.mx, &w.my, &w.bx, &w.by, &w.hole, &w.ts, &w.ms, &w.bs,
                              c.written != nullptr ? w.name.s : nullptr, &w.padByte, &w.plated, &w.rotation),
              0);
    PadFields r;
    // Filled so that a read which leaves the buffer alone cannot pass for one that returned an
    // empty text.
    std::memset(r.name.s, '?', sizeof r.name.s);
    ASSERT_EQ(r.Query(1, pad), 0);
    EXPECT_EQ(r.name.str(), c.expected) << c.what;

    // The same through the component's seven source links, the odd ones given no buffer.
    Text256 links[7];
    for (Text256& l : links)
      if (c.written != nullptr) std::strcpy(l.s, c.written);
    // Used for the first and the last link, so both ends of the argument list are tested with a
    // text and with null.
    char* const in = c.written != nullptr ? links[0].s : nullptr;
    ASSERT_EQ(PcbApi_QueryComponentSourceLinks(0, comp, in, nullptr, links[2].s, nullptr, links[4].s, nullptr, in), 0);
    Text256 back[7];
    for (Text256& b : back) std::memset(b.s, '?', sizeof b.s);
    ASSERT_EQ(PcbApi_QueryComponentSourceLinks(1, comp, back[0].s, back[1].s, back[2].s, back[3].s, back[4].s,
                                               back[5].s, back[6].s),
              0);
    EXPECT_EQ(back[0].str(), c.expected) << c.what;
    EXPECT_EQ(back[1].str(), "") << c.what;  // never written
    // Links 2 and 4 get a buffer in every case. In the "no buffer" case it is an empty one, which
    // is a write of an empty text, so link 2 does not keep the "7" that links 0 and 6 keep.
    if (c.written != nullptr) {
      EXPECT_EQ(back[2].str(), c.expected) << c.what;
    }
    EXPECT_EQ(back[6].str(), c.expected) << c.what;
  }
}

TEST_F(ObjectsTest, TextsAreBoundedToTheHostBuffer) {
  const int32_t t = PcbApi_CreateObject(5);
  TextFields w;
  ASSERT_EQ(w.Query(1, t), 0);
  // All 256 bytes are 'x', so the write has to stop by itself. 255 characters come back because
  // the last byte of the buffer is needed for the terminator.
  std::memset(w.text.s, 'x', sizeof w.text.s);  // no terminator at all
  ASSERT_EQ(w.Query(0, t), 0);
  TextFields r;
  ASSERT_EQ(r.Query(1, t), 0);
  EXPECT_EQ(r.text.str(), std::string(255, 'x'));

  // The component's pattern keeps 250 characters.
  const int32_t c = PcbApi_CreateObject(9);
  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 1, primByte = 0, a = 0, b = 0, cc = 0;
  int32_t des = 0, com = 0, x = 0, y = 0, word = 0;
  double rot = 0;
  Text256 pattern;
  // Fills 255 bytes and leaves the last one zero, so the pattern is a proper string of 255
  // characters. What is cut to 250 is therefore due to the pattern's own limit, not to the buffer.
  std::memset(pattern.s, 'p', 255);
  ASSERT_EQ(PcbApi_QueryComponent(0, c, &flags, &tag, &layer, &primByte, &des, &com, pattern.s, &a, &b, &x, &y, &word,
                                  &rot, &cc),
            0);
  Text256 back;
  PcbApi_QueryComponent(1, c, &flags, &tag, &layer, &primByte, &des, &com, back.s, &a, &b, &x, &y, &word, &rot, &cc);
  EXPECT_EQ(back.str(), std::string(250, 'p'));
}

// Containers refuse what a PCB editor would refuse; a refused object stays as created.
TEST_F(ObjectsTest, AddObjectToContainerRefusals) {
  const int32_t track = PcbApi_CreateObject(4);
  const int32_t comp = PcbApi_CreateObject(9);
  const int32_t net = PcbApi_CreateObject(8);
  const int32_t rule = PcbApi_CreateObject(14);
  const int32_t iterator = PcbApi_CreateIterator(board, 0, 0);
  // The same loose track serves as the object in several rows. That works because a refusal leaves
  // it without a container, which the first successful add below confirms.
  struct Case {
    const char* what;
    int32_t container, object;
  } cases[] = {
      {"no container", 0, track},
      {"unknown container", 777777, track},
      {"a track as container", PcbApi_CreateObject(4), track},
      {"a net as container", net, track},
      {"an iterator as container", iterator, track},
      {"no object", board, 0},
      {"unknown object", board, 888888},
      {"a board as object", board, board},
      {"an iterator as object", board, iterator},
      {"a net into a component", comp, net},
      {"a rule into a component", comp, rule},
      {"a component into a component", comp, PcbApi_CreateObject(9)},
      {"a component into itself", comp, comp},
  };
  for (const auto& c : cases) EXPECT_EQ(PcbApi_AddObjectToContainer(c.container, c.object), 1) << c.what;

  // The order matters: the track enters the component while that is still off the board. BoardOf
  // then gives 0, and gives the board once the component is added, without a further call on the
  // track.
  EXPECT_EQ(PcbApi_AddObjectToContainer(comp, track), 0);
  EXPECT_EQ(PcbApi_AddObjectToContainer(board, track), 1) << "already in a container";
  EXPECT_EQ(PcbApi_AddObjectToContainer(board, net), 0);
  EXPECT_EQ(PcbApi_AddObjectToContainer(board, net), 1) << "already on the board";
  EXPECT_EQ(ContainerOf(track), comp);
  EXPECT_EQ(BoardOf(track), 0);  // the component is not on a board yet
  EXPECT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
  EXPECT_EQ(BoardOf(track), board);
  PcbApi_DestroyIterator(iterator);
}

TEST_F(ObjectsTest, DestroyTakesObjectsOffTheBoardAndComponentsWithTheirContents) {
  const int32_t comp = PcbApi_CreateObject(9);
  const int32_t pad = PcbApi_CreateObject(2);
  ASSERT_EQ(PcbApi_AddObjectToContainer(comp, pad), 0);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
  const int32_t track = MakeTrack(0, 0, 1000, 0);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, track), 0);
  // Counting on the board includes what lies inside its components: the pad was added to the
  // component alone and still counts.
  EXPECT_EQ(CountObjects(board, 2), 1u);
  EXPECT_EQ(CountObjects(board, 5), 2u);  // designator and comment

  ASSERT_EQ(PcbApi_DestroyObject(track), 0);
  EXPECT_EQ(CountObjects(board, 4), 0u);
  // The window covers the start of the destroyed track at the origin, so this shows that the
  // spatial search has dropped it as well as the count.
  const int32_t it = PcbApi_CreateSpatialIterator(board, -10, -10, 10, 10, PcbApiKindBit(4), 0);
  EXPECT_EQ(PcbApi_GetFirstSpatialObject(it), 0);
  PcbApi_DestroySpatialIterator(it);

  // The handles are copied before the component is destroyed, as it cannot be asked for them
  // afterwards. The three are its two texts and the pad.
  const std::vector<Handle> children = ComponentChildren(comp);
  ASSERT_EQ(children.size(), 3u);
  ASSERT_EQ(PcbApi_DestroyObject(comp), 0);
  for (Handle c : children) EXPECT_EQ(ObjectKind(c), 0);
  EXPECT_EQ(CountObjects(board, 2), 0u);
  EXPECT_EQ(CountObjects(board, 5), 0u);
  EXPECT_EQ(CountObjects(board, 9), 0u);

  // A piece destroyed inside a component leaves the component.
  const int32_t comp2 = PcbApi_CreateObject(9);
  const int32_t arc = PcbApi_CreateObject(1);
  PcbApi_AddObjectToContainer(comp2, arc);
  ASSERT_EQ(PcbApi_DestroyObject(arc), 0);
  // Two of three remain, the designator and the comment that a component is created with.
  EXPECT_EQ(ComponentChildren(comp2).size(), 2u);
}

TEST_F(ObjectsTest, BoundingRectanglesFollowTheGeometry) {
  struct Case {
    const char* what;
    int32_t handle;
    int32_t l, b, r, t;
  };
  // Half the width of 100 is added on all sides: 0 - 50 = -50 at the left and bottom, 1000 + 50 =
  // 1050 at the right and 500 + 50 = 550 at the top.
  const int32_t track = MakeTrack(0, 0, 1000, 500, 1, 100);
  const int32_t via = PcbApi_CreateObject(3);
  {
    ViaFields v;
    v.Query(1, via);
    // The other fields keep the defaults just read. A size of 50 means a radius of 25, so the box
    // runs from 75 to 125 around the centre at 100.
    v.x = 100, v.y = 100, v.size = 50;
    v.Query(2, via);
  }
  const int32_t arc = PcbApi_CreateObject(1);
  {
    CommonFields c;
    // From 0 to 90 degrees the arc runs from (100, 0) to (0, 100). Half the line width, 5, is
    // added around that, which gives -5 to 105; a box of the full circle would begin at -105.
    int32_t x = 0, y = 0, radius = 100, lw = 10, aux = 0;
    double s = 0, e = 90;
    c.layer = 1;
    PcbApi_QueryArc(0, arc, &c.flags, &c.tag, &c.layer, &c.net, &c.primByte, &c.primWord, &x, &y, &radius, &s, &e, &lw,
                    &aux);
  }
  const int32_t pad = PcbApi_CreateObject(2);
  {
    PadFields p;
    p.Query(1, pad);
    // The three sets are made equal so that the result does not depend on which of them is
    // measured. Turned by 90 degrees, 200 x 100 becomes 100 wide and 200 high, hence 50 and 100 to
    // each side of the origin.
    p.x = 0, p.y = 0, p.tx = p.mx = p.bx = 200, p.ty = p.my = p.by = 100, p.rotation = 90;
    p.Query(2, pad);
  }
  const Case cases[] = {
      {"track with its width", track, -50, -50, 1050, 550},
      {"via circle", via, 75, 75, 125, 125},
      {"quarter arc", arc, -5, -5, 105, 105},
      {"pad turned a quarter", pad, -50, -100, 50, 100},
  };
  for (const auto& c : cases) {
    int32_t l = 0, b = 0, r = 0, t = 0;
    ASSERT_EQ(PcbApi_QueryObjectBoundingRectangle(c.handle, &l, &b, &r, &t), 0) << c.what;
    EXPECT_EQ(std::vector<int32_t>({l, b, r, t}), std::vector<int32_t>({c.l, c.b, c.r, c.t})) << c.what;
  }
  int32_t l = 0, b = 0, r = 0, t = 0;
  EXPECT_EQ(PcbApi_QueryObjectBoundingRectangle(PcbApi_CreateObject(8), &l, &b, &r, &t), 1) << "a net has no extent";
}

}  // namespace
}  // namespace harnix::test
