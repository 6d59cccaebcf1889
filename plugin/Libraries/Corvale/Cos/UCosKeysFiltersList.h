// The stream filter names of UCosKeysFilters, in declaration and
// initialisation order: ORV_COS_FILTER(member); each member holds its own
// name. No include guard: each includer defines ORV_COS_FILTER first.
ORV_COS_FILTER(LZWDecode)
ORV_COS_FILTER(LZWEncode)
ORV_COS_FILTER(ASCIIHexDecode)
ORV_COS_FILTER(ASCIIHexEncode)
ORV_COS_FILTER(ASCII85Decode)
ORV_COS_FILTER(ASCII85Encode)
ORV_COS_FILTER(RunLengthDecode)
ORV_COS_FILTER(RunLengthEncode)
ORV_COS_FILTER(CCITTFaxDecode)
ORV_COS_FILTER(CCITTFaxEncode)
ORV_COS_FILTER(DCTDecode)
ORV_COS_FILTER(DCTEncode)
ORV_COS_FILTER(FlateDecode)
ORV_COS_FILTER(FlateEncode)
ORV_COS_FILTER(JPXDecode)
ORV_COS_FILTER(JPXEncode)
