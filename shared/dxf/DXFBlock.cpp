// Blocks of the BLOCKS section.
#include "shared/dxf/DXFBlock.h"

#include "shared/dxf/DXFEntity.h"

namespace shared {

void TDXFBlock::CreateItems(int32_t n) {
  for (int32_t i = 0; i < n; ++i) Add(std::make_unique<TDXFEntity>());
}

void TDXFBlockList::CreateItems(int32_t n) {
  for (int32_t i = 0; i < n; ++i) Add(std::make_unique<TDXFBlock>());
}

void TDXFBlock::ReadGroup(const TDXFGroup& group) {
  switch (group.Code) {
    case 1:
      Description = group.StringValue;
      break;
    case 2:
    case 3:
      Name = group.StringValue;
      break;
    case 10:
      BasePoint.X = group.ScaledValue();
      break;
    case 20:
      BasePoint.Y = group.ScaledValue();
      break;
    case 70:
      Flags = group.IntValue;
      break;
    default:
      break;
  }
}

// Reads the block's own groups until the first code 0 (an entity or ENDBLK), then hands each group
// to the entity reader. `more` turns false at the stream's end, so a truncated file ends both
// loops.
void TDXFBlock::ReadSection(std::istream& in, TDXFGroup& group, std::vector<std::string>* log) {
  bool more = true;
  while ((more = group.ReadPair(in)) && group.Code != 0) ReadGroup(group);
  TDXFEntityReader reader(*this, false, log);
  while (more && !group.IsEndBlk() && !group.IsEndSec() && !group.IsEof()) {
    reader.Take(group);
    more = group.ReadPair(in);
  }
  Deselect();
}

void TDXFBlockList::ReadSection(std::istream& in, TDXFGroup& group, std::vector<std::string>* log) {
  // Each block stops on the group holding ENDBLK or ENDSEC. The next ReadPair moves past an
  // ENDBLK. An ENDSEC that ends a block's read ends this loop too, without reading on.
  while (!group.IsEndSec()) {
    if (!group.ReadPair(in)) break;
    if (group.IsBlock()) {
      // Add gets a TDXFBlock just made, so the static_cast is sound.
      auto* block = static_cast<TDXFBlock*>(Add(std::make_unique<TDXFBlock>()));
      block->ReadSection(in, group, log);
    }
  }
  Deselect();
}

TDXFBlock* TDXFBlockList::FindBlock(const std::string& name) const {
  return dynamic_cast<TDXFBlock*>(FindByName(name));
}

void TDXFBlockList::ResolveInserts() { ResolveInserts(TDXFNameIndex<TDXFBlock>(*this)); }

// Only each block's direct items are scanned. Nested blocks are themselves in this list, so every
// INSERT in any block is reached.
void TDXFBlockList::ResolveInserts(const TDXFNameIndex<TDXFBlock>& index) {
  for (int32_t i = 0; i < Count(); ++i) {
    auto* block = static_cast<TDXFBlock*>(Items(i));
    for (int32_t k = 0; k < block->Count(); ++k)
      if (auto* insert = dynamic_cast<TDXFInsert*>(block->Items(k))) insert->Block = index.Find(insert->Name);
  }
}

}  // namespace shared
